// The voice-line player: the cues by name and scale, the mute guard, the queue rule and its wait
// in game time, the golden shot on a busy source, the spotted sound, the fire sound's draws and
// the enemies-left bounds.
#include "audio_fixture.h"

#include "audio/interactive_sound_player.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace th::testing {
namespace {

// Drives one voice object by message name and judges it by the device's records and by the
// player's queue fields. build() replaces the pointers kept here, so a test that builds again
// destroys the old object first.
class VoiceLinesTest : public AudioTest {
  protected:
    // The sound is silent but its length is real: it decides how long the source stays busy and
    // how long a waiting line waits.
    static ClipRef clip(const std::string& name, float seconds = 1.0f) {
        return AudioClip::silence(name, seconds);
    }

    /// The voice object with its source and every clip set; its first frame has run.
    void build(bool run_first_frame = true) {
        voice_object = &engine.create_object("voice");
        source = &voice_object->add<AudioSource>();
        voice = &voice_object->add<interactive_sound_player>();
        interactive_sound_player& v = *voice;
        // The third entry is empty on purpose. The enemies-left test uses index 2 to reach a gap
        // inside the list.
        v.mans_left = {clip("mans_left_0"), clip("mans_left_1"), nullptr, clip("mans_left_3"),
                       clip("mans_left_4")};
        v.dont_waste_bullet = {clip("dont_waste_bullet")};
        v.golden_bullet = {clip("golden_bullet")};
        v.head_shot = clip("head_shot");
        v.kill_them_all = {clip("kill_them_all")};
        v.looser = clip("looser");
        v.mission_accom = {clip("mission_accom")};
        v.open_fire = clip("open_fire", 1.0f);
        v.random_military_sound = clip("random_military_sound");
        v.request_air_support = clip("request_air_support");
        v.shoot_for_head = clip("shoot_for_head", 0.5f);
        // Shorter than open_fire, so a wait taken from the waiting line's own length would come
        // out as 0.8 s instead of 1 s and fail the timing checks.
        v.try_again = clip("try_again", 0.8f);
        v.try_some_time = clip("try_some_time");
        v.under_heavy_fire = clip("under_heavy_fire");
        v.you_are_notgood = clip("you_are_notgood");
        v.you_not_forjob = clip("you_not_forjob");
        v.you_are_spotted = {clip("you_are_spotted")};
        v.generic_mission_fail = {clip("generic_mission_fail")};
        v.spotted_sound = clip("spotted_sound", 0.5f);
        v.wave_sounds = {clip("wave_sounds")};
        v.fire_sound = clip("fire_sound", 0.3f);
        v.barrel_blast = clip("barrel_blast");
        v.fail_music = clip("fail_music");
        v.success_music = clip("success_music");
        v.enemy_die_sound = {clip("enemy_die_sound")};
        v.heli_destroy_sound = clip("heli_destroy_sound");
        // Differs from the fixed scales in the cue table, so a recorded 0.7 shows that the play
        // used this volume.
        v.generic_vol = 0.7f;
        // Cues are ignored until the first frame has run, so a test that skips it hears nothing.
        if (run_first_frame) backend.frame();
    }
    void cue(std::string_view name, const Arg& arg = {}) {
        engine.send_message(*voice_object, name, arg);
    }
    /// Runs frames until `seconds` of game time have passed since now.
    void run_for(double seconds) {
        // The small slack keeps rounding in the summed frame times from costing an extra frame.
        // The loop ends only if game time moves, so it must not be called while the time scale is
        // 0.
        const double until = Time::time() + seconds - 1e-9;
        while (Time::time() < until)
            backend.frame();
    }

    SceneObject* voice_object = nullptr;
    AudioSource* source = nullptr;
    interactive_sound_player* voice = nullptr;
};

// clang-format off
const std::vector<std::string> every_cue = {
    "play_enemy_die_sound", "play_fail", "play_success", "play_looser", "play_mission_accomplished",
    "play_open_fire", "play_random_military_sound", "play_request_air_support",
    "play_under_heavyfire", "play_spotted_sound", "play_generic_mission_fail", "play_wave_sound",
    "play_youare_notforjob", "play_you_spotted", "play_youare_notgood", "play_dont_waste_bulet",
    "play_golden_shot", "play_head_shot", "play_kill_em_all", "play_kill_them_all",
    "play_shoot_for_head", "play_try_again", "try_some_othertime", "barrel_shot_sound",
    "play_fire_sound", "heli_destroy_sound_func"};
// clang-format on

TEST_F(VoiceLinesTest, TagsItsObjectSoTheRefereeFindsIt) {
    build();
    EXPECT_EQ(voice_object->tag(), "interactive_sound");
    // The lookup must return this very object, as a sender that knows only the tag has no other
    // way to reach it.
    EXPECT_EQ(engine.find_with_tag("interactive_sound"), voice_object);
}

TEST_F(VoiceLinesTest, EachAtOnceCuePlaysItsClipAtItsScale) {
    struct Row {
        std::string cue;
        std::vector<std::pair<std::string, float>> plays; // clip, scale
    };
    // Repeats the generic_vol that build() sets, and the two must change together.
    const float g = 0.7f;
    // clang-format off
    const std::vector<Row> rows = {
        {"play_enemy_die_sound", {{"enemy_die_sound", 5.0f}}},
        {"play_fail", {{"fail_music", 1.0f}}},
        {"play_success", {{"success_music", 1.0f}}},
        {"play_looser", {{"looser", 1.0f}}},
        {"play_mission_accomplished", {{"mission_accom", 5.0f}}},
        {"play_random_military_sound", {{"random_military_sound", 1.0f}}},
        {"play_request_air_support", {{"request_air_support", 1.0f}}},
        {"play_under_heavyfire", {{"you_not_forjob", g}, {"under_heavy_fire", 1.0f}}},
        {"play_generic_mission_fail", {{"generic_mission_fail", 2.0f}}},
        {"play_wave_sound", {{"wave_sounds", 2.0f}}},
        {"play_you_spotted", {{"you_are_spotted", 2.0f}}},
        {"play_dont_waste_bulet", {{"dont_waste_bullet", 2.0f}}},
        {"play_golden_shot", {{"golden_bullet", 2.0f}}},
        {"play_head_shot", {{"head_shot", 1.0f}}},
        {"play_kill_em_all", {{"kill_them_all", 2.0f}}},
        {"play_kill_them_all", {{"kill_them_all", 2.0f}}},
        {"barrel_shot_sound", {{"barrel_blast", 1.0f}}},
        {"heli_destroy_sound_func", {{"heli_destroy_sound", 3.0f}}},
        // The queue rule plays at once while nothing has been started through it.
        {"play_open_fire", {{"open_fire", g}}},
        {"play_youare_notforjob", {{"you_not_forjob", g}}},
        {"play_youare_notgood", {{"you_are_notgood", g}}},
        {"play_shoot_for_head", {{"shoot_for_head", g}}},
        {"play_try_again", {{"try_again", g}}},
        {"try_some_othertime", {{"try_some_time", g}}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cue);
        // Every row gets a fresh voice object. A line still sounding from the row before would
        // make a queue-rule cue wait instead of playing at once.
        if (voice_object) engine.destroy(*voice_object);
        backend.frame();
        device.clear();
        build();
        cue(row.cue);
        // Checks the count before indexing. The order counts too: "play_under_heavyfire" has to
        // play its two clips in the listed order.
        ASSERT_EQ(device.plays().size(), row.plays.size());
        for (size_t i = 0; i < row.plays.size(); ++i) {
            const PlayRecord& p = device.plays()[i];
            EXPECT_EQ(p.clip, row.plays[i].first);
            EXPECT_FLOAT_EQ(p.volume_scale, row.plays[i].second);
            EXPECT_TRUE(p.one_shot);
            EXPECT_EQ(p.source, "voice");
        }
    }
}

TEST_F(VoiceLinesTest, ACueBeforeTheFirstFramePlaysNothing) {
    build(false);
    cue("play_head_shot");
    cue("play_open_fire");
    EXPECT_TRUE(device.plays().empty());
    // The queue-rule cue was dropped and not merely delayed, since it left no current line behind.
    // The single head_shot at the end of the test confirms that nothing was kept for later.
    EXPECT_EQ(voice->current_clip, nullptr);
    backend.frame();
    cue("play_head_shot");
    EXPECT_EQ(played(), std::vector<std::string>{"head_shot"});
}

TEST_F(VoiceLinesTest, WhileMutedNoCuePlaysOrQueues) {
    build();
    cue("play_open_fire"); // a line sounds, so a queue-rule cue would wait if it got that far
    device.clear();
    GameManager1::isSoundMute = true;
    for (const std::string& name : every_cue)
        cue(name);
    // Sent apart from the list because this cue needs a number.
    cue("play_mans_left", 3);
    EXPECT_TRUE(device.plays().empty());
    EXPECT_FALSE(voice->is_queued);
    // A waiting line runs as an engine routine, so a count of 0 shows that no wait was started.
    EXPECT_EQ(engine.routine_count(), 0u);
    // Three seconds is longer than any clip set by build(), so a line that had been queued after
    // all would have played by now.
    run_for(3.0);
    EXPECT_TRUE(device.plays().empty());
}

TEST_F(VoiceLinesTest, AWaitingLineSurvivesEitherChangeOfTheMute) {
    for (const bool mute_then_unmute : {false, true}) {
        SCOPED_TRACE(mute_then_unmute ? "muted and unmuted during the wait"
                                      : "muted during the wait");
        if (voice_object) engine.destroy(*voice_object);
        backend.frame();
        device.clear();
        // The round that only mutes leaves the flag set, and the cues of the next round would then
        // be dropped before anything could queue.
        GameManager1::isSoundMute = false;
        build();
        cue("play_open_fire");
        cue("play_try_again");
        ASSERT_TRUE(voice->is_queued);
        // The mute comes after the line was queued. The guard acts when a cue arrives and is not
        // applied again when the wait ends, so the line plays even in the round that stays muted.
        GameManager1::isSoundMute = true;
        run_for(0.5);
        if (mute_then_unmute) GameManager1::isSoundMute = false;
        // The two runs add up to 1.1 s, just past the 1 s wait set by open_fire.
        run_for(0.6);
        EXPECT_EQ(plays_of("try_again").size(), 1u);
        EXPECT_FALSE(voice->is_queued);
    }
}

TEST_F(VoiceLinesTest, TheSecondLineWaitsTheWholeLengthOfTheCurrentOneAndAThirdPlaysAtOnce) {
    build();
    const double start = Time::time();
    cue("play_open_fire"); // 1 s
    ASSERT_EQ(played(), std::vector<std::string>{"open_fire"});
    run_for(0.5);
    const double asked = Time::time();
    // Asked at 0.5 s while the 1 s line sounds. The wait is the full length of that line counted
    // from now, so this one is due at about 1.5 s and not at 1 s.
    cue("play_try_again");
    EXPECT_TRUE(voice->is_queued);
    EXPECT_EQ(voice->queued_clip, voice->try_again);
    EXPECT_TRUE(plays_of("try_again").empty());

    cue("play_shoot_for_head"); // a line already waits: this one plays over the current one
    ASSERT_EQ(plays_of("shoot_for_head").size(), 1u);
    EXPECT_FLOAT_EQ(plays_of("shoot_for_head")[0].volume_scale, 0.7f);
    // The line that cut in is now the current one and lasts only 0.5 s, but the wait already
    // running keeps its length of 1 s.
    EXPECT_EQ(voice->current_clip, voice->shoot_for_head);

    // The open-fire line ends 0.5 s after the ask; the waiting line still waits its whole second.
    run_for(0.9);
    EXPECT_TRUE(plays_of("try_again").empty());
    // The checks stand at about 1.4 s and 1.55 s after the start, on either side of the 1.5 s at
    // which the line is due.
    run_for(0.15);
    const auto waited = plays_of("try_again");
    ASSERT_EQ(waited.size(), 1u);
    // A wait can end only on a frame, so the time may be off by a frame and a half.
    EXPECT_NEAR(waited[0].game_time - asked, 1.0, 1.5 / 60.0);
    EXPECT_FLOAT_EQ(waited[0].volume_scale, 0.7f);
    EXPECT_FALSE(voice->is_queued);
    EXPECT_EQ(voice->current_clip, voice->try_again);
    EXPECT_GT(asked, start);
}

TEST_F(VoiceLinesTest, TheWaitStandsStillWhileTheGameIsPaused) {
    build();
    cue("play_open_fire");
    cue("play_try_again");
    engine.set_time_scale(0.0f);
    // These are 3 s worth of frames with no game time passing, which would be far past the wait if
    // it counted real time. run_for would never return here.
    backend.frames(180);
    EXPECT_TRUE(plays_of("try_again").empty());
    engine.set_time_scale(1.0f);
    run_for(1.05);
    EXPECT_EQ(plays_of("try_again").size(), 1u);
}

TEST_F(VoiceLinesTest, AQueueRuleLineOnASilentSourcePlaysAtOnce) {
    build();
    cue("play_open_fire");
    run_for(1.1); // the open-fire line is over
    ASSERT_FALSE(source->is_playing());
    // An earlier line does not hold this one back by itself. What counts is whether the source is
    // still sounding.
    cue("play_try_again");
    EXPECT_EQ(plays_of("try_again").size(), 1u);
    EXPECT_FALSE(voice->is_queued);
}

TEST_F(VoiceLinesTest, HidingOrDestroyingTheObjectLosesTheWaitingLine) {
    build();
    cue("play_open_fire");
    cue("play_try_again");
    // Hiding the object ends the wait for good: showing it again neither resumes the line nor
    // plays it late.
    voice_object->set_active(false);
    run_for(1.5);
    voice_object->set_active(true);
    run_for(1.5);
    EXPECT_TRUE(plays_of("try_again").empty());
    // Nothing waits any more, so the queue works as before.
    device.clear();
    cue("play_open_fire");
    // This line waits only if the queued flag was cleared when the object was hidden. With the
    // flag still set, it would count as a third line and play over the current one.
    cue("play_youare_notgood");
    EXPECT_TRUE(voice->is_queued);
    EXPECT_EQ(played(), std::vector<std::string>{"open_fire"});

    engine.destroy(*voice_object);
    // The object is gone, so only the device's records are read from here on.
    run_for(1.5);
    EXPECT_TRUE(plays_of("you_are_notgood").empty());
}

TEST_F(VoiceLinesTest, TheGoldenShotIsDroppedWhileAnythingSoundsOnTheVoiceSource) {
    build();
    cue("barrel_shot_sound"); // an effect, not a queue-rule line
    cue("play_golden_shot");
    // Any sound on the source blocks the shot, even one that did not go through the queue rule,
    // and the shot is dropped instead of waiting.
    EXPECT_TRUE(plays_of("golden_bullet").empty());
    EXPECT_FALSE(voice->is_queued);
    run_for(1.1); // the blast is over; a dropped shot never comes back
    EXPECT_TRUE(plays_of("golden_bullet").empty());
    cue("play_golden_shot");
    ASSERT_EQ(plays_of("golden_bullet").size(), 1u);
    EXPECT_FLOAT_EQ(plays_of("golden_bullet")[0].volume_scale, 2.0f);
}

TEST_F(VoiceLinesTest, TheSpottedSoundPlaysTwiceTogetherOnASilentSource) {
    build();
    cue("play_spotted_sound");
    const auto p = plays_of("spotted_sound");
    ASSERT_EQ(p.size(), 2u);
    // The copy at 0.7 uses the generic volume and comes first; the one at 1.0 is a direct play.
    // They share one source and one moment, so the first must not make the second wait.
    EXPECT_FLOAT_EQ(p[0].volume_scale, 0.7f);
    EXPECT_FLOAT_EQ(p[1].volume_scale, 1.0f);
    EXPECT_EQ(p[0].game_time, p[1].game_time);
}

TEST_F(VoiceLinesTest, OnABusySourceTheSpottedSoundPlaysOnceNowAndOnceAfterTheCurrentLine) {
    build();
    cue("play_open_fire");
    const double asked = Time::time();
    cue("play_spotted_sound");
    auto p = plays_of("spotted_sound");
    ASSERT_EQ(p.size(), 1u);
    // On a busy source the order turns round: the direct copy at 1.0 plays now, while the 0.7 copy
    // follows the queue rule and waits out the 1 s line.
    EXPECT_FLOAT_EQ(p[0].volume_scale, 1.0f);
    run_for(1.05);
    p = plays_of("spotted_sound");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FLOAT_EQ(p[1].volume_scale, 0.7f);
    EXPECT_NEAR(p[1].game_time - asked, 1.0, 1.5 / 60.0);
}

TEST_F(VoiceLinesTest, TheFireSoundFollowsTheDrawsOfTheGenerator) {
    // For each seed, the same draws made directly: a scale in [0.01, 0.5], then 0, 1 or 2, where
    // only 0 plays.
    build();
    const int calls = 90;
    int heard = 0;
    for (const uint32_t seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        Random::seed(seed);
        std::vector<float> expected;
        for (int i = 0; i < calls; ++i) {
            // The scale is drawn before the 0-to-2 number, and both are drawn on every call, even
            // when nothing plays. Skipping or swapping a draw in the player would shift all later
            // values and break the match.
            const float scale = Random::range(0.01f, 0.5f);
            // The upper bound of a whole-number range is left out, so this yields 0, 1 or 2.
            if (Random::range(0, 3) == 0) expected.push_back(scale);
        }
        device.clear();
        // Seeding again rewinds the generator, so the cues meet the same sequence as the direct
        // draws above.
        Random::seed(seed);
        for (int i = 0; i < calls; ++i)
            cue("play_fire_sound");
        ASSERT_EQ(device.plays().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(device.plays()[i].clip, "fire_sound");
            EXPECT_FLOAT_EQ(device.plays()[i].volume_scale, expected[i]);
            EXPECT_GE(device.plays()[i].volume_scale, 0.01f);
            EXPECT_LE(device.plays()[i].volume_scale, 0.5f);
        }
        // The four seeds give 360 calls in all, so about 120 should be heard. The bounds below
        // work out as 72 and 180.
        heard += static_cast<int>(expected.size());
    }
    // About one call in three is heard (4 × 90 calls with these seeds).
    EXPECT_GT(heard, 4 * calls / 5);
    EXPECT_LT(heard, 4 * calls / 2);
}

TEST_F(VoiceLinesTest, RandomCuesDrawFromTheWholeListRepeatsIncluded) {
    build();
    // Replacing the list after the first frame works because the cue reads it anew each time.
    voice->wave_sounds = {clip("wave_a"), clip("wave_b")};
    for (int i = 0; i < 40; ++i)
        cue("play_wave_sound");
    const std::vector<std::string> names = played();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"wave_a", "wave_b"}));
    // adjacent_find returns the end when no two neighbours are equal, which with two clips would
    // mean strict alternation. For 40 even draws that chance is 2 in 2^40.
    EXPECT_NE(std::adjacent_find(names.begin(), names.end()), names.end())
        << "the same line may come twice in a row";
}

TEST_F(VoiceLinesTest, EmptyListsAndEntriesPlayNothing) {
    build();
    // Three kinds of nothing to play: a list without entries, a list whose one entry is empty, and
    // a single clip that is not set.
    voice->mission_accom.clear();
    voice->wave_sounds = {nullptr};
    voice->head_shot = nullptr;
    LogCapture log;
    cue("play_mission_accomplished");
    cue("play_wave_sound");
    cue("play_head_shot");
    EXPECT_TRUE(device.plays().empty());
    // These gaps are passed over without a log line, unlike a wrong number given to the
    // enemies-left cue.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(VoiceLinesTest, EnemiesLeftPlaysItsEntryOrSaysTheListIsWrong) {
    build();
    // The number is used directly as an index counted from 0, so 3 plays the fourth entry of the
    // list.
    cue("play_mans_left", 3);
    ASSERT_EQ(played(), std::vector<std::string>{"mans_left_3"});
    EXPECT_FLOAT_EQ(device.plays()[0].volume_scale, 0.7f);
    // The list's length, an empty entry, a negative number and one far past the end.
    for (const int no : {5, 2, -1, 99}) {
        SCOPED_TRACE(no);
        device.clear();
        // A new capture for each number, so the count of 1 belongs to this cue alone.
        LogCapture log;
        cue("play_mans_left", no);
        EXPECT_TRUE(device.plays().empty());
        EXPECT_EQ(log.count("check mans left array! there is a problem"), 1);
    }
}

} // namespace
} // namespace th::testing
