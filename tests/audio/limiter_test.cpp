// The mixer's peak limiter, sample by sample: quiet sound passes untouched, loud sound is held at
// the ceiling at once with one gain for both sides, the gain comes back with its release time and
// across blocks; and with the shipped clips raised as the voice cues raise them, the mix that cut
// samples flat at full scale no longer does.
#include "audio_fixture.h"

#include "audio/game_clips.h"
#include "platform/backends/desktop/audio_limiter.h"
#include "platform/backends/desktop/audio_mixer.h"

#include <cmath>

namespace th::testing {
namespace {

constexpr int rate = 1000;

TEST(LimiterTest, SoundUnderTheCeilingPassesUntouched) {
    AudioLimiter limiter(rate, 2, 0.9f);
    std::vector<float> s;
    for (int i = 0; i < 200; ++i)
        s.push_back(0.89f * std::sin(0.1f * static_cast<float>(i)));
    std::vector<float> out = s;
    limiter.process(out.data(), 100);
    EXPECT_EQ(out, s);
    EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(LimiterTest, ALoudFrameIsBroughtToTheCeilingAtOnceWithOneGainForBothSides) {
    AudioLimiter limiter(rate, 2, 0.9f);
    // Left 0.3 then a jump to 2.7 (three times full-ish scale); right half of left.
    std::vector<float> s = {0.3f, 0.15f, 2.7f, 1.35f, 1.8f, 0.9f, 0.3f, 0.15f};
    limiter.process(s.data(), 4);
    EXPECT_FLOAT_EQ(s[0], 0.3f);
    EXPECT_FLOAT_EQ(s[2], 0.9f) << "the loud frame sits exactly at the ceiling";
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(f);
        EXPECT_LE(std::abs(s[static_cast<size_t>(2 * f)]), 0.9f);
        EXPECT_NEAR(s[static_cast<size_t>(2 * f + 1)], 0.5f * s[static_cast<size_t>(2 * f)], 1e-6f)
            << "both sides turned down alike";
    }
    EXPECT_LT(s[4], 0.9f) << "the gain is still down one frame later";
    EXPECT_NEAR(s[6], 0.3f * limiter.gain(), 1e-6f);
}

TEST(LimiterTest, TheGainComesBackWithItsReleaseTimeAcrossBlocks) {
    const float release = 0.05f; // 50 frames at this rate
    AudioLimiter whole(rate, 1, 0.9f, release);
    AudioLimiter blocks(rate, 1, 0.9f, release);
    std::vector<float> s(400, 0.1f);
    s[0] = 1.8f; // halves the gain
    std::vector<float> a = s, b = s;
    whole.process(a.data(), 400);
    for (int at = 0; at < 400; at += 37)
        blocks.process(b.data() + at, std::min(37, 400 - at));
    EXPECT_EQ(a, b) << "blocks of any size give the same samples";
    EXPECT_FLOAT_EQ(a[0], 0.9f);
    // After one time constant the gain has come back about 63 % of the way from 0.5 to 1.
    const float after_tau = a[50] / 0.1f;
    EXPECT_NEAR(after_tau, 1.0f - 0.5f * std::exp(-1.0f), 0.01f);
    for (size_t i = 2; i < a.size(); ++i)
        EXPECT_GE(a[i], a[i - 1]) << i;
    EXPECT_NEAR(a.back(), 0.1f, 0.0005f) << "back to the full gain after a few time constants";
}

TEST(LimiterTest, NoiseOrNumbersThatAreNotNumbersNeverReachTheDevice) {
    AudioLimiter limiter(rate, 1, 0.9f);
    std::vector<float> s = {std::nanf(""), INFINITY, -INFINITY, 0.5f};
    limiter.process(s.data(), 4);
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(s[1], 0.0f);
    EXPECT_EQ(s[2], 0.0f);
    EXPECT_FLOAT_EQ(s[3], 0.5f);
}

/// Share of output samples at or beyond full scale (cut flat), and the loudest sample.
struct Clipping {
    double share = 0.0;
    float peak = 0.0f;
};

/// The loud moments of a fight: the voice's cues at their scales of 2 and 5 over a shot and the
/// music, as the level plays them at full volume.
Clipping mix_loud_moments(bool limiting) {
    AudioMixer m(22050);
    m.set_limiting(limiting);
    char voice, gun, music;
    m.start(&music, GameClips::load("level_music"), 1.0f, 1.0f, false, true);
    const struct {
        const char* clip;
        float scale;
        const void* source;
    } sounds[] = {{"enemy_die_1", 5.0f, &voice},     {"mission_accom_1", 5.0f, &voice},
                  {"wave_sounds_1", 2.0f, &voice},   {"generic_mission_fail_1", 2.0f, &voice},
                  {"kill_them_all_1", 2.0f, &voice}, {"rifle_shot", 1.0f, &gun},
                  {"barrel_blast", 1.0f, &voice}};
    std::vector<float> out(22050 * 2);
    size_t clipped = 0, total = 0;
    float peak = 0.0f;
    for (const auto& s : sounds) {
        m.start(s.source, GameClips::load(s.clip), 1.0f, s.scale, true, false);
        m.mix(out.data(), 22050); // a second each
        for (float v : out) {
            clipped += std::abs(v) >= 1.0f;
            peak = std::max(peak, std::abs(v));
        }
        total += out.size();
    }
    return {static_cast<double>(clipped) / static_cast<double>(total), peak};
}

TEST(LimiterTest, CueScalesOfTwoToFiveNoLongerCutTheMixFlat) {
    const Clipping before = mix_loud_moments(false);
    const Clipping after = mix_loud_moments(true);
    std::printf("samples cut flat at full scale: %.1f %% without the limiter, %.1f %% with it "
                "(peak %.3f)\n",
                100.0 * before.share, 100.0 * after.share, after.peak);
    EXPECT_GT(before.share, 0.01) << "the loud moments do reach full scale";
    EXPECT_EQ(after.share, 0.0);
    EXPECT_LE(after.peak, AudioLimiter::default_ceiling);
}

} // namespace
} // namespace th::testing
