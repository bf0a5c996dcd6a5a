// The desktop sound mixer's output, sample by sample, without a sound device: levels, a tone's
// cleanness, the limiter, placing, headphones and rooms; and the SDL device opening on the dummy
// driver, directly or as the fallback when no device opens.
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

// A flat clip makes the gains readable straight from the output: any frame away from the clip's
// ends should equal the value times the gains applied to it.
ClipRef constant(float value, int frames, int rate, const std::string& name = "constant") {
    return AudioClip::create(name, rate, 1, std::vector<float>(static_cast<size_t>(frames), value));
}

// The length is cut down to whole frames, so 1.5 s at 22050 gives 33075. The phase is worked out
// afresh from the index in double, so no rounding error piles up to blur the spectrum that
// level_db reads.
ClipRef tone(float hz, float amplitude, float seconds, int rate) {
    std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude *
               static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    return AudioClip::create("tone", rate, 1, std::move(s));
}

/// `frames` stereo frames of the mix, interleaved.
std::vector<float> mixed(AudioMixer& m, int frames) {
    // The buffer starts at -9, far outside any expected level, so a sample that mix left
    // unwritten, or added to instead of overwriting, shows up in the checks.
    std::vector<float> out(static_cast<size_t>(frames * AudioMixer::channels()), -9.0f);
    m.mix(out.data(), frames);
    return out;
}

/// One side (0 left, 1 right) of interleaved stereo frames `from` to `to`.
std::vector<double> side(const std::vector<float>& frames, int channel, size_t from, size_t to) {
    // Frame f keeps its left sample at 2f and its right at 2f + 1; `to` itself is not included.
    std::vector<double> out;
    for (size_t f = from; f < to; ++f)
        out.push_back(frames[2 * f + static_cast<size_t>(channel)]);
    return out;
}

// Mean square, so a sine of amplitude 0.5 gives 0.125. An empty range gives 0 rather than a
// division by zero.
double power(const std::vector<double>& s) {
    double sum = 0.0;
    for (double v : s)
        sum += v * v;
    return s.empty() ? 0.0 : sum / static_cast<double>(s.size());
}

/// The level in dB (full scale = a sine of amplitude 1) of the component at `hz` in `s`, through
/// a four-term Blackman-Harris window (side lobes under -92 dB).
double level_db(const std::vector<double>& s, double hz, int rate) {
    // Needs at least two samples, as the window divides by n - 1.
    const size_t n = s.size();
    double re = 0.0, im = 0.0, wsum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double x = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1);
        const double w =
            0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        const double ph = 2.0 * M_PI * hz * static_cast<double>(i) / rate;
        re += s[i] * w * std::cos(ph);
        im += s[i] * w * std::sin(ph);
        wsum += w;
    }
    // A sine of amplitude A correlates to A / 2 times the window's sum, hence the factor 2: for
    // 0.5 the hypot is 0.25 wsum, which gives 0.5 back, or -6.02 dB. Taking both the cosine and
    // the sine part makes the result independent of the tone's phase.
    const double amplitude = 2.0 * std::hypot(re, im) / wsum;
    // The floor keeps the logarithm finite for pure silence, which reads as -240 dB.
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

// Two sources, told apart by address.
char sources[2];
// A voice is found again by the pointer it was started with, so playing, stop and set_level must
// be given the same one.
const void* const a = &sources[0];
const void* const b = &sources[1];

// Folding at 24 kHz puts 44100 - 8000 = 36100 at 48000 - 36100 = 11900 Hz, and 22050 + 8000 =
// 30050 at 17950 Hz. 1000 and 20000 Hz are further probes where a clean tone should leave nothing
// either.
TEST(MixerTest, AToneAtTheClipsRateComesOutAtItsLevelWithoutImages) {
    // The game's clips are 22.05 kHz; the device runs at 48 kHz.
    AudioMixer m(48000);
    ASSERT_TRUE(m.ok());
    m.set_limiting(false);
    // After the clip come level and scale, then two flags: the first, when true, adds the voice
    // beside the source's others instead of replacing its main sound; the second makes it loop.
    m.start(a, tone(8000.0f, 0.5f, 1.5f, 22050), 1.0f, 1.0f, true, false);
    const std::vector<float> out = mixed(m, 72000);
    const double input_db = 20.0 * std::log10(0.5);
    for (int channel : {0, 1}) {
        SCOPED_TRACE(channel);
        // A second from the middle of the tone, away from its start and end.
        const std::vector<double> s = side(out, channel, 12000, 60000);
        EXPECT_NEAR(level_db(s, 8000.0, 48000), input_db, 0.5);
        // Where a resampler leaves images of 8 kHz at 22.05 kHz: 22050 - 8000, 44100 - 8000
        // and 22050 + 8000 folded at 24 kHz.
        for (double image : {14050.0, 11900.0, 17950.0, 1000.0, 20000.0})
            EXPECT_LT(level_db(s, image, 48000), -90.0) << image << " Hz";
    }
}

// The limiter is on by default, so the product has to stay below its ceiling to be seen unchanged:
// 0.5 * 0.8 * 2 * 0.5 = 0.4.
TEST(MixerTest, AVoiceSoundsAtLevelTimesScaleTimesMasterUntilItsLastFrame) {
    AudioMixer m(48000);
    m.set_master_volume(0.5f);
    m.start(a, constant(0.5f, 480, 48000), 0.8f, 2.0f, true, false);
    EXPECT_TRUE(m.playing(a));
    const std::vector<float> out = mixed(m, 960);
    // The probes lie inside the 480 frames of the clip but not at its very start, where a voice
    // may still be fading in. Frame 700 below is past the end.
    for (size_t f : {size_t{100}, size_t{300}, size_t{470}}) {
        EXPECT_NEAR(out[2 * f], 0.5f * 0.8f * 2.0f * 0.5f, 1e-5f) << f;
        EXPECT_NEAR(out[2 * f + 1], 0.5f * 0.8f * 2.0f * 0.5f, 1e-5f)
            << "a mono clip sounds on both sides";
    }
    EXPECT_NEAR(out[2 * 700], 0.0f, 1e-6f);
    // The voice is dropped by the mix that runs past its last frame; nobody has to stop it.
    EXPECT_FALSE(m.playing(a));
    EXPECT_EQ(m.voice_count(), 0u);
}

TEST(MixerTest, VoicesRaisedFiveTimesAreHeldUnderTheLimitersCeilingNotCutFlat) {
    AudioMixer m(48000);
    m.start(a, constant(0.3f, 4800, 48000), 1.0f, 1.0f, true, false);
    m.start(b, constant(0.2f, 4800, 48000), 1.0f, 1.0f, true, false);
    std::vector<float> out = mixed(m, 1000);
    EXPECT_NEAR(out[2 * 500], 0.5f, 1e-5f) << "voices add up";
    // This is added to the two constants, which still have 3800 frames to go: 0.6 * 5 + 0.5
    // reaches about 3.5, far over full scale.
    m.start(a, tone(200.0f, 0.6f, 0.1f, 48000), 1.0f, 5.0f, true, false); // a cue raised five times
    out = mixed(m, 4800);
    float peak = 0.0f;
    for (float v : out)
        peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, AudioLimiter::default_ceiling + 1e-6f);
    // The lower bound rules out a limiter that passes by turning everything far down. The gain is
    // still under 1 below because the tone lasts to the end of the mixed block.
    EXPECT_GT(peak, 0.9f * AudioLimiter::default_ceiling);
    EXPECT_LT(m.limiter().gain(), 1.0f);
}

TEST(MixerTest, AMutedSourcePlaysOnUnheardAndAMainSoundLoopsUntilReplaced) {
    AudioMixer m(48000);
    // Level 0 must not pause the voice: 1000 of its 6000 frames pass unheard, which leaves 5000.
    // So after unmuting, frame 4500 still sounds and frame 5100 is silent.
    m.start(a, constant(0.5f, 6000, 48000), 0.0f, 1.0f, true, false);
    std::vector<float> out = mixed(m, 1000);
    EXPECT_NEAR(out[2 * 800], 0.0f, 1e-6f);
    EXPECT_TRUE(m.playing(a));
    m.set_level(a, 1.0f); // unmuted partway: the rest is heard, faded in over a block
    out = mixed(m, 5200);
    EXPECT_NEAR(out[2 * 4500], 0.5f, 1e-5f);
    EXPECT_NEAR(out[2 * 5100], 0.0f, 1e-6f);
    EXPECT_FALSE(m.playing(a));

    // The clip is only 300 frames long, so frame 1900 is reached in its seventh round.
    m.start(a, constant(0.1f, 300, 48000, "loop"), 1.0f, 1.0f, false, true);
    out = mixed(m, 2000);
    EXPECT_NEAR(out[2 * 1900], 0.1f, 1e-5f) << "the loop goes round";
    EXPECT_TRUE(m.playing(a));
    m.start(a, constant(0.05f, 4800, 48000, "shot"), 1.0f, 1.0f, true, false);
    // The one-shot survives the change of main sound: 0.05 + 0.5 = 0.55. Had the loop stayed, the
    // sum would be 0.65 and there would be three voices.
    m.start(a, constant(0.5f, 4800, 48000, "next"), 1.0f, 1.0f, false, false); // replaces the loop
    out = mixed(m, 200);
    EXPECT_NEAR(out[2 * 100], 0.55f, 1e-5f);
    EXPECT_EQ(m.voice_count(), 2u);
    m.start(b, constant(0.25f, 4800, 48000), 1.0f, 1.0f, true, false);
    // Stopping ends both the main sound and the one-shot of this source, leaving just the 0.25 of
    // the other.
    m.stop(a);
    EXPECT_FALSE(m.playing(a));
    out = mixed(m, 200);
    EXPECT_NEAR(out[2 * 100], 0.25f, 1e-5f) << "stopping one source leaves the others";
}

TEST(MixerTest, StereoClipsKeepTheirSidesAndBadLevelsAndEmptyClipsPlayNothing) {
    std::vector<float> lr;
    for (int f = 0; f < 1000; ++f)
        lr.insert(lr.end(), {0.2f, -0.4f});
    AudioMixer m(48000);
    m.start(a, AudioClip::create("stereo", 48000, 2, lr), 1.0f, 1.0f, true, false);
    std::vector<float> out = mixed(m, 500);
    EXPECT_NEAR(out[2 * 300], 0.2f, 1e-5f);
    EXPECT_NEAR(out[2 * 300 + 1], -0.4f, 1e-5f);
    // The stereo clip has 500 frames left; it is stopped so that the count below covers only the
    // null and the empty clip.
    m.stop(a);
    m.start(a, nullptr, 1.0f, 1.0f, true, false);
    m.start(a, AudioClip::create("empty", 48000, 1, {}), 1.0f, 1.0f, true, false);
    EXPECT_EQ(m.voice_count(), 0u);
    // A level that is not a number and a negative scale must both come out as silence. A NaN
    // reaching the output would fail the check, as would the inverted -1.5 of the second voice.
    m.start(a, constant(0.5f, 400, 48000), std::nanf(""), 1.0f, true, false);
    m.start(b, constant(0.5f, 400, 48000), 1.0f, -3.0f, true, false);
    out = mixed(m, 400);
    EXPECT_NEAR(out[2 * 200], 0.0f, 1e-6f);
}

/// The power of each side of a 1 kHz tone placed at `where`, heard by a listener at the origin
/// facing +Z (the game's forward).
std::pair<double, double> heard_at(const glm::vec3& where, bool headphones = false,
                                   float far = 80.0f) {
    // Each call has a mixer of its own, so nothing rings over from an earlier placing. The limiter
    // is off because a gain that follows loudness would distort the ratios the callers compare.
    AudioMixer m(48000, headphones);
    m.set_limiting(false);
    m.set_listener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    AudioMixer::Place place;
    place.placed = true;
    place.position = where;
    place.near_distance = 3.0f;
    place.far_distance = far;
    m.start(a, tone(1000.0f, 0.5f, 0.5f, 48000), 1.0f, 1.0f, true, false, place);
    const std::vector<float> out = mixed(m, 24000);
    // Left comes first, right second. The range is 0.1 s to 0.4 s of the half second, clear of the
    // tone's start and end, and holds 300 whole cycles.
    return {power(side(out, 0, 4800, 19200)), power(side(out, 1, 4800, 19200))};
}

TEST(MixerTest, APlacedVoiceIsPannedToItsSideAndFallsAsNearOverDistance) {
    const auto right = heard_at({3, 0, 0});
    const auto left = heard_at({-3, 0, 0});
    EXPECT_GT(right.second, 4.0 * right.first) << "to the right is heard on the right";
    EXPECT_GT(left.first, 4.0 * left.second);
    const auto ahead = heard_at({0, 0, 3});
    EXPECT_NEAR(ahead.first, ahead.second, 0.05 * ahead.first)
        << "straight ahead, both sides alike";
    // Four times the near distance: a quarter of the level, 12 dB down.
    const auto far = heard_at({0, 0, 12});
    // The two sides are summed so that panning does not count. The amplitude falls as near over
    // distance, 3 / 12 = 0.25, and 20 log10(0.25) = -12.04 dB.
    EXPECT_NEAR(10.0 * std::log10((far.first + far.second) / (ahead.first + ahead.second)), -12.04,
                0.5);
    // Inside the near distance it is at full level.
    const auto close = heard_at({0, 0, 1});
    // Without the clamp at the near distance, 3 / 1 would raise this by about 9.5 dB.
    EXPECT_NEAR(10.0 * std::log10((close.first + close.second) / (ahead.first + ahead.second)), 0.0,
                0.5);
}

TEST(MixerTest, HeadphonesPlaceSoundsAroundTheHead) {
    // Headphones are a request the mixer may be unable to meet, so the test asks what it got
    // before comparing.
    AudioMixer probe(48000, true);
    if (!probe.headphones()) GTEST_SKIP() << "no headphone rendering data on this machine";
    const auto speakers = heard_at({3, 0, 0}, false);
    const auto phones = heard_at({3, 0, 0}, true);
    EXPECT_GT(phones.second, 2.0 * phones.first);
    EXPECT_GT(std::abs(phones.first - speakers.first), 0.05 * speakers.first)
        << "the head's filtering changes what the far ear hears";
    AudioMixer m(48000, false);
    EXPECT_FALSE(m.headphones());
    // The return value is the state that results, not whether the call succeeded: turning
    // headphones off gives false.
    EXPECT_TRUE(m.set_headphones(true));
    EXPECT_FALSE(m.set_headphones(false));
}

TEST(MixerTest, TheRoomRingsAfterAPlacedShotAndNotWithoutARoom) {
    const auto tail = [](std::string_view room) {
        AudioMixer m(48000);
        m.set_limiting(false);
        m.set_room(room);
        EXPECT_EQ(m.room(), room);
        AudioMixer::Place place;
        place.placed = true;
        place.position = {0, 0, 5};
        m.start(a, tone(700.0f, 0.5f, 0.05f, 48000), 1.0f, 1.0f, true, false, place);
        const std::vector<float> out = mixed(m, 24000);
        // From 0.1 s on, well after the 50 ms shot.
        return power(side(out, 0, 4800, 24000)) + power(side(out, 1, 4800, 24000));
    };
    // With no room the stretch after the shot must be practically digital silence, which shows
    // that the power found for the presets comes from the room.
    EXPECT_LT(tail(""), 1e-12);
    for (const std::string& room : AudioMixer::room_presets())
        EXPECT_GT(tail(room), 1e-7) << room;
    AudioMixer m(48000);
    // An unknown name leaves the mixer without a room, and room() reports that instead of the name
    // asked for.
    m.set_room("no such room");
    EXPECT_EQ(m.room(), "");
}

/// Sets an environment variable for the scope of a test.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer getenv returned. The
        // name is kept as a bare pointer, so it must outlive the object, as a string literal does.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was unset is removed again, not left as an empty string; the optional
        // tells the two apart.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class SdlDeviceTest : public AudioTest {};

TEST_F(SdlDeviceTest, OpensOnTheDummyDriverAndSourcesPlayForTheClipsRealLength) {
    // Must be set before the device opens. Being declared first, it is also undone last, after the
    // device is gone.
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
    // The three seconds keep a device that never takes its samples from hanging the test.
    while (source.is_playing() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        backend.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(source.is_playing()) << "the dummy driver takes the samples at the device's pace";
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    // A looping main sound goes on until the source is hidden.
    source.clip = constant(0.5f, 160, 16000, "music");
    source.loop = true;
    source.play();
    // The clip lasts 10 ms, so after 100 ms it sounds only if it loops.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(source.is_playing());
    o.set_active(false);
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(sound->voice_count(), 0u);
    // The fixture's recorder goes back in before the local device is destroyed, so the installed
    // pointer never dangles.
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

TEST_F(SdlDeviceTest, SpatialSourcesArePlacedAndSilentPastTheirFarDistanceOthersAreFlat) {
    SceneObject& o = engine.create_object("gun");
    AudioSource& gun = o.add<AudioSource>();
    gun.set_volume(0.5f);
    gun.minDistance = 3.0f;
    gun.maxDistance = 80.0f;
    // An impossible start value shows that place_of writes the level even when it places nothing.
    float level = -1.0f;
    gun.spatial = true;
    EXPECT_FALSE(SdlAudioDevice::place_of(gun, level).placed) << "nobody to hear it from";
    EXPECT_FLOAT_EQ(level, 0.5f);

    SceneObject& ears = engine.create_object("camera");
    ears.set_tag(AudioSource::listener_tag);
    // Distances count from here along z: 10 is 7 away, 80 is 77 away and still in reach, 84 is 81
    // away and past the far distance of 80.
    ears.transform().set_position({1, 2, 3});
    const struct {
        const char* name;
        bool spatial;
        bool mute;
        glm::vec3 at;
        bool placed;
        float level; // before the library's fall-off with distance
    } cases[] = {{"near", true, false, {1, 2, 10}, true, 0.5f},
                 {"far but in reach", true, false, {1, 2, 80}, true, 0.5f},
                 {"past the far distance", true, false, {1, 2, 84}, true, 0.0f},
                 {"muted", true, true, {1, 2, 10}, true, 0.0f},
                 {"not spatial, far", false, false, {1, 2, 500}, false, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gun.spatial = c.spatial;
        gun.mute = c.mute;
        o.transform().set_position(c.at);
        const AudioMixer::Place place = SdlAudioDevice::place_of(gun, level);
        EXPECT_EQ(place.placed, c.placed);
        EXPECT_FLOAT_EQ(level, c.level);
        // The remaining fields are checked only for a placed source.
        if (!c.placed) continue;
        EXPECT_EQ(place.position, c.at);
        EXPECT_FLOAT_EQ(place.near_distance, 3.0f);
        EXPECT_FLOAT_EQ(place.far_distance, 80.0f);
    }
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
    // The loop has no end and the shot lasts a second, so neither should run out by itself before
    // the count after the destruction.
    source.play_one_shot(constant(0.5f, 16000, 16000, "shot"));
    sound->update();
    EXPECT_EQ(sound->voice_count(), 2u);
    engine.destroy(o);
    backend.frame();
    sound->update();
    EXPECT_EQ(sound->voice_count(), 0u);
    AudioDevice::install(&device);
}

} // namespace
} // namespace th::testing
