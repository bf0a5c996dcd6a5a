// The desktop sound mixer's sums, sample by sample, without a sound device; and the SDL device
// opening on the dummy driver, directly or as the fallback when no device opens.
#include "audio_fixture.h"

#include "platform/backends/desktop/audio_mixer.h"
#include "platform/backends/desktop/sdl_audio_device.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>

namespace th::testing {
namespace {

// Equal samples make every expected value a plain product of sample, level, scale and master
// volume. The length in seconds is frames / rate, so 1600 frames at 16000 last 0.1 s.
ClipRef constant(float value, int frames, int rate, const std::string& name = "constant") {
    return AudioClip::create(name, rate, 1, std::vector<float>(static_cast<size_t>(frames), value));
}

/// `frames` frames of the mix, interleaved.
std::vector<float> mixed(AudioMixer& m, int frames) {
    // The buffer starts at -9, a value no test expects, so a sample that mix() failed to write
    // shows up as a mismatch instead of passing for silence.
    std::vector<float> out(static_cast<size_t>(frames * m.channels()), -9.0f);
    m.mix(out.data(), frames);
    return out;
}

// Two sources, told apart by address.
char sources[2];
const void* const a = &sources[0];
const void* const b = &sources[1];

TEST(MixerTest, AVoiceSoundsAtLevelTimesScaleTimesMasterUntilItsLastFrame) {
    AudioMixer m(1000, 2);
    m.set_master_volume(0.5f);
    m.start(a, constant(0.5f, 5, 1000), 0.8f, 2.0f, true, false);
    EXPECT_TRUE(m.playing(a));
    const std::vector<float> out = mixed(m, 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // While the clip lasts this is 0.5 * 0.8 * 2.0 * 0.5 = 0.4. Clip and mixer share a rate,
        // so five clip frames fill output frames 0 to 4, and the other three must be silent.
        const float want = i < 5 ? 0.5f * 0.8f * 2.0f * 0.5f : 0.0f;
        EXPECT_FLOAT_EQ(out[static_cast<size_t>(2 * i)], want);
        EXPECT_FLOAT_EQ(out[static_cast<size_t>(2 * i + 1)], want)
            << "a mono clip sounds on both sides";
    }
    // Reaching the clip's end inside mix() is enough to drop the voice; no separate clean-up call
    // is made.
    EXPECT_FALSE(m.playing(a));
    EXPECT_EQ(m.voice_count(), 0u);
}

TEST(MixerTest, VoicesAddUpAndTheSumIsHeldUnderTheLimitersCeiling) {
    AudioMixer m(1000, 1);
    // One-shots of the same source add up rather than replace each other: 0.3 + 0.2 - 0.1 = 0.4.
    // The clip of b ends after two frames, which leaves 0.5 from frame 2 on.
    m.start(a, constant(0.3f, 4, 1000), 1.0f, 1.0f, true, false);
    m.start(a, constant(0.2f, 4, 1000), 1.0f, 1.0f, true, false);
    m.start(b, constant(-0.1f, 2, 1000), 1.0f, 1.0f, true, false);
    std::vector<float> out = mixed(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[1], 0.4f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    m.start(a, constant(0.6f, 2, 1000), 1.0f, 5.0f, true, false); // a voice raised five times
    // The earlier clips have ended, so the sum is 0.6 * 5 - 0.6 * 0.5 = 2.7, far over the ceiling.
    m.start(b, constant(-0.6f, 2, 1000, "low"), 1.0f, 0.5f, true, false);
    out = mixed(m, 2);
    EXPECT_FLOAT_EQ(out[0], AudioLimiter::default_ceiling);
    // This sum is -2.7, as large as the one before, so the gain still held down from the last
    // block is just the gain needed. A smaller sum could come out short of the ceiling while the
    // gain recovers.
    m.start(b, constant(-0.9f, 2, 1000), 1.0f, 3.0f, true, false);
    out = mixed(m, 1);
    EXPECT_FLOAT_EQ(out[0], -AudioLimiter::default_ceiling);
}

TEST(MixerTest, AMutedSourcePlaysOnUnheardForTheClipsLength) {
    AudioMixer m(1000, 1);
    m.start(a, constant(0.5f, 10, 1000), 0.0f, 1.0f, true, false);
    std::vector<float> out = mixed(m, 6);
    EXPECT_EQ(out, std::vector<float>(6, 0.0f));
    EXPECT_TRUE(m.playing(a));
    m.set_level(a, 1.0f); // unmuted halfway: the rest is heard
    out = mixed(m, 6);
    // Six of the ten frames went by unheard, so four remain: index 3 is the last one heard and
    // index 4 is already silence.
    EXPECT_FLOAT_EQ(out[3], 0.5f);
    EXPECT_FLOAT_EQ(out[4], 0.0f);
    EXPECT_FALSE(m.playing(a));
}

TEST(MixerTest, AClipAtAnotherRateIsResampledByLinearInterpolation) {
    AudioMixer m(1000, 1);
    m.start(a, AudioClip::create("ramp", 500, 1, {0.0f, 0.2f, 0.4f, 0.6f}), 1.0f, 1.0f, true,
            false);
    const std::vector<float> out = mixed(m, 10);
    // Each output frame moves 500 / 1000 = 0.5 clip frames, so output 1 lies halfway between 0.0
    // and 0.2. Output 7 stands at 3.5, past the last sample, and holds 0.6; the four clip frames
    // thus fill eight output frames.
    const std::vector<float> want = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.6f, 0.0f, 0.0f};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(out[i], want[i], 1e-6f) << i;
    EXPECT_FALSE(m.playing(a));
}

TEST(MixerTest, MixingInBlocksGivesTheSameSamplesAsMixingAtOnce) {
    std::vector<float> samples(2205);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin(static_cast<float>(i) * 0.05f) * 0.5f;
    const ClipRef clip = AudioClip::create("tone", 22050, 1, samples);
    // Playback position and limiter gain carry over between mix() calls, so each way of mixing
    // needs a mixer of its own.
    AudioMixer whole(48000, 2), blocks(48000, 2);
    whole.start(a, clip, 1.0f, 1.0f, true, false);
    blocks.start(a, clip, 1.0f, 1.0f, true, false);
    const std::vector<float> at_once = mixed(whole, 5000);
    std::vector<float> pieces;
    // The sizes must add up to the 5000 frames mixed at once. Their uneven cuts fall between clip
    // frames, where a fractional position lost at a block's edge would shift the rest of the tone.
    for (int n : {1, 7, 256, 1000, 1024, 2712}) {
        const std::vector<float> part = mixed(blocks, n);
        pieces.insert(pieces.end(), part.begin(), part.end());
    }
    ASSERT_EQ(pieces.size(), at_once.size());
    for (size_t i = 0; i < at_once.size(); ++i)
        ASSERT_NEAR(pieces[i], at_once[i], 1e-6f) << i;
    // 0.1 s of clip is 4800 output frames (a frame more or less where the rates meet).
    EXPECT_NEAR(at_once[2 * 4790], clip->samples()[2200], 0.02f);
    EXPECT_EQ(at_once[2 * 4810], 0.0f);
}

TEST(MixerTest, AMainSoundLoopsAndIsReplacedByTheNextOneWhileOneShotsGoOn) {
    AudioMixer m(1000, 1);
    m.start(a, AudioClip::create("loop", 1000, 1, {0.1f, 0.2f, 0.3f}), 1.0f, 1.0f, false, true);
    std::vector<float> out = mixed(m, 7);
    const std::vector<float> want = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], want[i]) << i;
    EXPECT_TRUE(m.playing(a));

    m.start(a, constant(0.05f, 100, 1000, "shot"), 1.0f, 1.0f, true, false);
    m.start(a, constant(0.5f, 100, 1000, "next"), 1.0f, 1.0f, false, false); // replaces the loop
    out = mixed(m, 1);
    // 0.05 from the one-shot plus 0.5 from the new main sound. Had the loop gone on, its next
    // sample of 0.2 would make this 0.75.
    EXPECT_FLOAT_EQ(out[0], 0.55f);
    EXPECT_EQ(m.voice_count(), 2u);

    m.start(b, constant(0.25f, 100, 1000), 1.0f, 1.0f, true, false);
    // Ends both the main sound and the one-shot of a, so only the 0.25 of b is left.
    m.stop(a);
    EXPECT_FALSE(m.playing(a));
    out = mixed(m, 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f) << "stopping one source leaves the others";
}

TEST(MixerTest, StereoClipsKeepTheirSidesAndAreAveragedIntoOneChannel) {
    const ClipRef stereo = AudioClip::create("stereo", 1000, 2, {0.2f, -0.4f, 0.6f, 0.0f});
    AudioMixer two(1000, 2);
    two.start(a, stereo, 1.0f, 1.0f, true, false);
    std::vector<float> out = mixed(two, 2);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[1], -0.4f);
    EXPECT_FLOAT_EQ(out[2], 0.6f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
    AudioMixer one(1000, 1);
    one.start(a, stereo, 1.0f, 1.0f, true, false);
    out = mixed(one, 2);
    // Each frame's two sides are averaged: (0.2 - 0.4) / 2 = -0.1, then (0.6 + 0.0) / 2 = 0.3.
    EXPECT_FLOAT_EQ(out[0], -0.1f);
    EXPECT_FLOAT_EQ(out[1], 0.3f);
}

TEST(MixerTest, BadLevelsAndEmptyClipsAreHeldOrRefused) {
    AudioMixer m(1000, 1);
    m.start(a, nullptr, 1.0f, 1.0f, true, false);
    m.start(a, AudioClip::create("empty", 1000, 1, {}), 1.0f, 1.0f, true, false);
    EXPECT_EQ(m.voice_count(), 0u);
    m.start(a, constant(0.5f, 4, 1000), std::nanf(""), 1.0f, true, false);
    // A negative scale must not play the clip upside down; the mix is expected to be exact zeros.
    m.start(b, constant(0.5f, 4, 1000), 1.0f, -3.0f, true, false);
    const std::vector<float> out = mixed(m, 4);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
}

/// Sets an environment variable for the scope of a test.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because setenv() may invalidate the pointer that
        // getenv() returned.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    // Empty means the variable was not set, which differs from set to an empty string: the
    // destructor then removes it.
    std::optional<std::string> old_;
};

class SdlDeviceTest : public AudioTest {};

TEST_F(SdlDeviceTest, OpensOnTheDummyDriverAndSourcesPlayForTheClipsRealLength) {
    // Has to come before open(), since SDL reads the variable when it starts its audio.
    ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<SdlAudioDevice> sound = SdlAudioDevice::open();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->driver(), "dummy");
    EXPECT_TRUE(sound->is_dummy());
    EXPECT_GT(sound->sample_rate(), 0);
    AudioDevice::install(sound.get());
    sound->follow(engine);

    SceneObject& o = engine.create_object("voice");
    AudioSource& source = o.add<AudioSource>();
    source.play_one_shot(constant(0.5f, 1600, 16000), 1.0f); // 0.1 s
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(sound->voice_count(), 1u);
    const auto start = std::chrono::steady_clock::now();
    // The three-second limit turns a stalled device into a failed check below instead of a test
    // that hangs.
    while (source.is_playing() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        backend.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(source.is_playing()) << "the dummy driver takes the samples at the device's pace";
    // Half of the clip's 0.1 s leaves room for samples being taken in blocks, yet still catches a
    // sound that ends at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    // A looping main sound goes on until the source is hidden.
    source.clip = constant(0.5f, 160, 16000, "music");
    source.loop = true;
    source.play();
    // The clip lasts only 10 ms, so still playing after 100 ms shows that it loops.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(source.is_playing());
    o.set_active(false);
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(sound->voice_count(), 0u);
    // `sound` is destroyed at the end of this body while the fixture's engine and its sources live
    // on, so the recording device goes back in first.
    AudioDevice::install(&device);
}

TEST_F(SdlDeviceTest, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
    ScopedEnv env("SDL_AUDIODRIVER", "no_such_sound_driver");
    LogCapture log;
    std::unique_ptr<SdlAudioDevice> sound = SdlAudioDevice::open();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->driver(), "dummy");
    EXPECT_TRUE(log.contains("no sound device could be opened"));
}

TEST_F(SdlDeviceTest, DestroyingASourceEndsItsSounds) {
    ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<SdlAudioDevice> sound = SdlAudioDevice::open();
    ASSERT_NE(sound, nullptr);
    AudioDevice::install(sound.get());
    SceneObject& o = engine.create_object("music");
    AudioSource& source = o.add<AudioSource>();
    source.clip = constant(0.5f, 160, 16000, "music");
    source.loop = true;
    source.play();
    // One second long, so it does not run out by itself during this short test; with the endless
    // loop that makes two voices.
    source.play_one_shot(constant(0.5f, 16000, 16000, "shot"));
    sound->update();
    EXPECT_EQ(sound->voice_count(), 2u);
    engine.destroy(o);
    // The count is read only after a frame and an update() have followed the destroy call.
    backend.frame();
    sound->update();
    EXPECT_EQ(sound->voice_count(), 0u);
    AudioDevice::install(&device);
}

} // namespace
} // namespace th::testing
