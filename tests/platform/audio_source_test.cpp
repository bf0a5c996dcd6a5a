// Audio sources on the recording device: what is recorded, and how long a source reports that it
// is playing as the frames go by.
#include "engine_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_device.h"

namespace th::testing {
namespace {

// Plays clips through sources on scene objects and checks what the recording device wrote down and
// how long is_playing() stays true. A test makes a source with source_on, calls play,
// play_one_shot or stop on it, and moves time on with backend.frames in steps of 1/60 s. The
// device is installed in AudioDevice before the test body runs, so the sources reach it without
// being handed it. The two silent clips differ in length, 60 frames against 30, so a frame count
// tells which sound is still going.
class AudioSourceTest : public EngineTest {
  protected:
    AudioSourceTest() { AudioDevice::install(&device); }
    // The device is a member here while the engine sits in the base class, so the device is
    // destroyed first. Uninstalling it keeps sources that die with the engine from reaching a
    // device that is gone.
    ~AudioSourceTest() override { AudioDevice::install(nullptr); }

    // The object's name matters: it comes back as PlayRecord::source and inside the log messages.
    AudioSource& source_on(const char* name) {
        return engine.create_object(name).add<AudioSource>();
    }

    RecordingAudioDevice device;
    ClipRef line = AudioClip::silence("open_fire", 1.0f);
    ClipRef blast = AudioClip::silence("barrel_blast", 0.5f);
};

TEST_F(AudioSourceTest, SourcePlaysForTheClipsLengthInFrames) {
    AudioSource& s = source_on("voice");
    s.clip = line;
    EXPECT_FALSE(s.is_playing());
    s.play();
    EXPECT_TRUE(s.is_playing());
    backend.frames(59); // 59/60 s
    EXPECT_TRUE(s.is_playing());
    backend.frame();
    EXPECT_FALSE(s.is_playing()) << "a one-second clip is over after 60 frames";
}

TEST_F(AudioSourceTest, SoundsRunInRealTimeWhileTheGameIsPaused) {
    AudioSource& s = source_on("voice");
    engine.set_time_scale(0.0f);
    // The volume scale of 5 does not stretch the sound: it still ends after 60 frames.
    s.play_one_shot(line, 5.0f);
    backend.frames(30);
    EXPECT_TRUE(s.is_playing());
    backend.frames(30);
    EXPECT_FALSE(s.is_playing());
    ASSERT_EQ(device.plays().size(), 1u);
    EXPECT_EQ(device.plays()[0].game_time, 0.0);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndTheSourcePlaysUntilTheLastEnds) {
    AudioSource& s = source_on("voice");
    s.clip = blast;
    s.play();              // 0.5 s
    s.play_one_shot(line); // 1 s, over the clip
    backend.frames(30);
    // The clip ended on this frame, so only the one-second one-shot keeps the source playing.
    EXPECT_TRUE(s.is_playing());
    s.play_one_shot(blast); // from 0.5 s to 1 s
    backend.frames(29);
    EXPECT_TRUE(s.is_playing());
    backend.frames(1);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSourceTest, PlayingAgainStartsTheClipOver) {
    AudioSource& s = source_on("footer");
    s.clip = line;
    s.play();
    backend.frames(30);
    s.play();
    backend.frames(45); // 1.25 s after the first start, 0.75 after the second
    EXPECT_TRUE(s.is_playing());
    // Now 60 frames after the second start. Each start leaves its own record, hence the count of
    // 2.
    backend.frames(15);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(device.count("open_fire"), 2);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndTheOneShots) {
    AudioSource& s = source_on("voice");
    s.clip = line;
    s.play();
    s.play_one_shot(line);
    // No frame runs before the check, so stop has to take effect at once.
    s.stop();
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSourceTest, LoopingClipPlaysUntilStoppedButItsOneShotsDoNotLoop) {
    AudioSource& music = source_on("music");
    music.clip = blast;
    music.loop = true;
    music.play();
    // Ten seconds, or twenty lengths of the half-second clip.
    backend.frames(600);
    EXPECT_TRUE(music.is_playing());
    music.stop();
    // loop is still true here, yet the one-shot must end after its 30 frames.
    music.play_one_shot(blast);
    backend.frames(31);
    EXPECT_FALSE(music.is_playing());
    EXPECT_TRUE(device.plays()[0].looping);
    EXPECT_FALSE(device.plays()[1].looping);
}

TEST_F(AudioSourceTest, RecordsClipSourceScaleAndEffectiveVolumeAtBothClocks) {
    AudioSource& s = source_on("interactive_sound");
    s.set_volume(0.5f);
    backend.frames(6);
    engine.set_time_scale(0.5f);
    backend.frames(6);
    s.play_one_shot(line, 5.0f);
    // Muting comes after the first play, whose record keeps the volume it started with: 0.5 * 5 =
    // 2.5, not held to 1.
    s.mute = true;
    s.play_one_shot(blast, 2.0f);
    ASSERT_EQ(device.plays().size(), 2u);
    const PlayRecord& a = device.plays()[0];
    EXPECT_EQ(a.clip, "open_fire");
    EXPECT_EQ(a.source, "interactive_sound");
    EXPECT_FLOAT_EQ(a.volume_scale, 5.0f);
    EXPECT_FLOAT_EQ(a.effective_volume, 2.5f);
    EXPECT_TRUE(a.one_shot);
    EXPECT_NEAR(a.real_time, 12.0 / 60.0, 1e-6);
    // Six frames at full speed and six at half speed make 6 + 3 = 9 frames of game time, against
    // 12 of real time.
    EXPECT_NEAR(a.game_time, 9.0 / 60.0, 1e-6);
    const PlayRecord& b = device.plays()[1];
    EXPECT_FLOAT_EQ(b.effective_volume, 0.0f) << "a muted source still plays, unheard";
    EXPECT_TRUE(s.is_playing());
}

TEST_F(AudioSourceTest, VolumeIsHeldBetweenZeroAndOne) {
    AudioSource& s = source_on("s");
    s.set_volume(1.7f);
    EXPECT_EQ(s.volume(), 1.0f);
    s.set_volume(-0.2f);
    EXPECT_EQ(s.volume(), 0.0f);
}

TEST_F(AudioSourceTest, MissingClipSaysSoAndPlaysNothing) {
    AudioSource& s = source_on("voice");
    // Created before the calls so that it catches both messages, one for each call.
    LogCapture log;
    s.play();
    s.play_one_shot(nullptr, 2.0f);
    EXPECT_TRUE(device.plays().empty());
    EXPECT_FALSE(s.is_playing());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.contains("'voice' has no clip to play"));
    EXPECT_TRUE(log.contains("'voice' was asked for a one-shot without a clip"));
}

TEST_F(AudioSourceTest, HiddenOrDisabledSourcePlaysNothingAndHidingStopsIt) {
    AudioSource& s = source_on("voice");
    s.clip = line;
    s.play();
    s.object().set_active(false);
    EXPECT_FALSE(s.is_playing());
    {
        LogCapture log;
        s.play();
        s.play_one_shot(line);
        EXPECT_EQ(log.count("hidden or off"), 2);
    }
    // Showing the object does not restart the clip, since play_on_awake is not set; the record
    // count stays 1.
    s.object().set_active(true);
    s.set_enabled(false);
    s.play();
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(device.plays().size(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipEachTimeTheSourceIsShown) {
    SceneObject& o = engine.create_object("music");
    // Hidden before the source is added, so that the first showing comes after the clip and the
    // flag are set.
    o.set_active(false);
    AudioSource& s = o.add<AudioSource>();
    s.clip = blast;
    s.play_on_awake = true;
    EXPECT_TRUE(device.plays().empty());
    o.set_active(true);
    EXPECT_TRUE(s.is_playing());
    o.set_active(false);
    o.set_active(true);
    EXPECT_EQ(device.count("barrel_blast"), 2);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSounds) {
    AudioSource& s = source_on("enemy");
    s.clip = line;
    // Looping rules out that the sound ended by itself.
    s.loop = true;
    s.play();
    source_on("other").play_one_shot(line);
    EXPECT_EQ(device.sounding(), 2);
    engine.destroy(s.object());
    backend.frame();
    EXPECT_EQ(device.sounding(), 1);
}

// A long headless run (the bot, a soak) plays sounds without end: the records stay bounded and
// the counts stay exact.
TEST_F(AudioSourceTest, RecordsOfAnEndlessRunStayBoundedAndCountsStayExact) {
    AudioSource& s = source_on("gun");
    const int plays = 3 * static_cast<int>(RecordingAudioDevice::max_records) + 7;
    for (int i = 0; i < plays; ++i)
        s.play_one_shot(i % 3 == 0 ? line : blast);
    EXPECT_LE(device.plays().size(), RecordingAudioDevice::max_records);
    // Old records may be dropped in bulk, but at least half the limit must remain.
    EXPECT_GE(device.plays().size(), RecordingAudioDevice::max_records / 2);
    EXPECT_EQ(device.recorded(), plays);
    EXPECT_EQ(device.forgotten() + static_cast<long long>(device.plays().size()), plays);
    // Multiples of 3 below plays, rounded up: 7 plays would give 0, 3 and 6, so (7 + 2) / 3 = 3.
    // Forgotten plays count too.
    EXPECT_EQ(device.count("open_fire"), (plays + 2) / 3);
    EXPECT_EQ(device.count("barrel_blast"), plays - (plays + 2) / 3);
    // The newest play is last, and the one at index i is play number forgotten() + i.
    const long long last = plays - 1;
    EXPECT_EQ(device.plays().back().clip, last % 3 == 0 ? "open_fire" : "barrel_blast");
    const long long first = device.forgotten();
    EXPECT_EQ(device.plays().front().clip, first % 3 == 0 ? "open_fire" : "barrel_blast");
    device.clear();
    EXPECT_EQ(device.recorded(), 0);
    EXPECT_EQ(device.count("open_fire"), 0);
}

} // namespace
} // namespace th::testing

namespace th::testing {
namespace {

// Full volume up to minDistance, then volume * minDistance / distance, and silence from
// maxDistance on. At 8 units that is 0.5 * 4 / 8 = 0.25.
TEST_F(AudioSourceTest, ASpatialSourceIsHeardFainterWithDistanceFromTheListener) {
    SceneObject& listener = engine.create_object("camera");
    listener.set_tag(AudioSource::listener_tag);
    AudioSource& gun = source_on("gun");
    gun.spatial = true;
    gun.minDistance = 4.0f;
    gun.maxDistance = 40.0f;
    gun.set_volume(0.5f);
    const struct {
        float distance, level;
    } cases[] = {
        {0.0f, 0.5f},  {4.0f, 0.5f},  {8.0f, 0.25f}, {20.0f, 0.1f}, {39.9f, 0.5f * 4.0f / 39.9f},
        {40.0f, 0.0f}, {100.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        gun.object().transform().set_position({0.0f, 0.0f, c.distance});
        EXPECT_FLOAT_EQ(gun.level(), c.level);
        gun.play_one_shot(blast, 2.0f);
        EXPECT_FLOAT_EQ(device.plays().back().effective_volume, 2.0f * c.level);
    }
    gun.mute = true;
    // Well inside minDistance, so only the mute can bring the level to zero.
    gun.object().transform().set_position({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(gun.level(), 0.0f);
    // A source that is not spatial, or a scene without a listener, sounds the same everywhere.
    gun.mute = false;
    gun.spatial = false;
    // As a spatial source it would fall to 0.5 * 4 / 30 here, about 0.07.
    gun.object().transform().set_position({0.0f, 0.0f, 30.0f});
    EXPECT_FLOAT_EQ(gun.level(), 0.5f);
    gun.spatial = true;
    engine.destroy(listener);
    backend.frame();
    EXPECT_FLOAT_EQ(gun.level(), 0.5f);
}

} // namespace
} // namespace th::testing
