// Level start-up, the referee and the enemy waves.
#include "level_fixture.h"

#include "ads/ad_manager.h"
#include "ads/ad_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_device.h"

#include <set>

namespace th::testing {
namespace {

// The first row keeps the markers at exactly 10 and exactly 20, so both bounds are inclusive. With
// a maximum of 0 even the marker at 400 m passes, and with a minimum of 0 the one at distance 0
// does too.
TEST_F(LevelTest, DistanceFilterBoundsAreInclusiveAndMaximumZeroMeansNoLimit) {
    struct Case {
        float min, max;
        std::vector<std::string> expected;
    };
    // Markers at 5, 10, 20 and 400 m from the player's start marker at 0.
    const std::vector<Case> cases = {
        {10, 20, {"marker2", "marker3"}},
        {10, 0, {"marker2", "marker3", "marker4"}},
        {0, 5, {"marker0", "marker1"}},
        {0, 0, {"marker0", "marker1", "marker2", "marker3", "marker4"}},
    };
    for (const Case& c : cases) {
        // Each row gets an engine of its own, with just the parts the filter needs, so markers and
        // chosen points cannot carry over from the row before.
        Engine scope;
        SceneObject& origin = scope.create_object("origin");
        EnemyWaveSystem& w = scope.create_object("ws").add<EnemyWaveSystem>();
        game_starter& st = scope.create_object("st").add<game_starter>();
        for (float x : {0.0f, 5.0f, 10.0f, 20.0f, 400.0f}) {
            // The name uses the list's size before the marker is added, so names run from marker0
            // to marker4 in step with the indexes.
            SceneObject& m =
                scope.create_object("marker" + std::to_string(st.SpawningPoints.size()));
            m.transform().set_position({x, 0, 0});
            st.SpawningPoints.emplace_back(&m);
        }
        w.StarterScript = &st;
        // Entry 0 is unused and the fixture sets level 1, so the row and the two distances that
        // apply are those at index 1.
        w.MyLevels = {LEVELS{}, LEVELS{{{1}}}};
        w.MinDistEnemiesFromPlayer = {0, c.min};
        w.MaxDistEnemiesFromPlayer = {0, c.max};
        w.EnemyToSpawn.push_back(
            {"e", [](Engine& e) -> SceneObject& { return e.create_object("e"); }});
        // The wave asks for one enemy, yet every marker that passed is expected. SlectedPoints
        // therefore holds the candidates in marker order, not the places finally used.
        w.CheckDistanceAndSpawnEnemyNew(&origin);
        std::vector<std::string> got;
        for (const ObjectHandle& h : w.SlectedPoints)
            got.push_back(h->name());
        EXPECT_EQ(got, c.expected) << "min " << c.min << " max " << c.max;
    }
}

TEST_F(LevelTest, WaveOfZeroOrOneEnemyPlacesOneAndALargerWaveUsesDistinctMarkers) {
    keys::TutFirstLevel.mark();
    // Both distances are 0, so no marker is filtered out and the number of markers is the sole
    // limit on a wave.
    build({10, 11, 12, 13, 14, 15}, {{0, 1, 5, 9}}, 0, 0);
    // Wave 0 (asking for none) was placed at start-up; waves 1 to 3 follow. The last asks for more
    // than the six markers and gets one enemy at each.
    EXPECT_EQ(wave().size(), 1u);
    SceneObject& origin = engine.create_object("origin");
    for (int expected : {1, 5, 6}) {
        // Nobody is killed between the calls, yet EnemySpawned holds just the new wave each time:
        // 1, then 5, then 6, and not a running total.
        waves_->CheckDistanceAndSpawnEnemyNew(&origin);
        EXPECT_EQ(waves_->EnemySpawned.size(), static_cast<size_t>(expected));
        // The markers have different x values, so two enemies at one marker would collapse into
        // one entry and leave the set too small.
        std::set<float> places;
        for (SceneObject* e : wave())
            places.insert(e->transform().position().x);
        EXPECT_EQ(places.size(), static_cast<size_t>(expected)) << "one enemy per marker";
    }
}

TEST_F(LevelTest, StartUpFreezesPlacesThePlayerAndTheFirstWaveWhichWaitsForTheStartButton) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    // The player takes one of the four markers, which fails the 5 m minimum at distance 0. The
    // three others are at least 10 m away, exactly enough for the wave of three.
    build({0, 10, 20, 30}, {{3}}, 5, 0);
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_FALSE(gui->GamePlayCanvas->active_self());
    ASSERT_EQ(wave().size(), 3u);
    for (SceneObject* e : wave()) {
        EXPECT_FALSE(e->get<AI>()->IsAllowToAttack);
        EXPECT_GE(glm::distance(e->transform().position(), player->transform().position()), 5.0f);
    }
    backend.frame();
    EXPECT_FALSE(fps->active_self());
    starter->start_the_game();
    // The second press must change nothing: the total below stays at 3, so no second wave is
    // placed.
    starter->start_the_game();
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_TRUE(fps->active_self());
    EXPECT_EQ(waves_->TotalEnemiesSpawned, 3);
    for (SceneObject* e : wave()) {
        // The same enemies placed at start-up are let loose here: the start button changes their
        // flags and does not spawn them again.
        EXPECT_TRUE(e->get<AI>()->IsAllowToAttack);
        EXPECT_TRUE(e->get<AI>()->huntPlayer);
    }
}

// The parameter is one level's list of wave sizes. Each table runs as a separate test with a new
// fixture, so the kill count starts from 0.
class WinTest : public LevelTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(WinTest, LevelIsWonOnTheLastDeathOfTheLastWaveAndLaterWavesAttackAtOnce) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    const std::vector<int> table = GetParam();
    // The eight markers are 10 m apart, so seven or more are always outside the 5 m minimum,
    // plenty for the largest wave of 3.
    build({0, 10, 20, 30, 40, 50, 60, 70}, {table}, 5, 0);
    backend.frame();
    starter->start_the_game();
    LogCapture log;
    for (size_t w = 0; w < table.size(); ++w) {
        // Checked before each wave, so a win that came one wave early would stop the test here.
        ASSERT_FALSE(gui->ended()) << "wave " << w;
        const auto enemies = wave();
        ASSERT_EQ(enemies.size(), static_cast<size_t>(std::max(table[w], 1)));
        // The first wave was released by the start button. Later ones get no second press, so they
        // must be allowed to attack as soon as they are placed.
        for (SceneObject* e : enemies)
            EXPECT_TRUE(e->get<AI>()->IsAllowToAttack);
        kill_wave();
        backend.frame();
    }
    EXPECT_TRUE(gui->ended());
    EXPECT_TRUE(gui->won());
    // A next wave is called once between two waves and not after the last: no call for {2}, two
    // for {1, 3, 2}.
    EXPECT_EQ(log.count("Call next wave"), static_cast<int>(table.size()) - 1);
    if (table.size() > 1) {
        EXPECT_TRUE(log.contains("Call next wave1"));
    }
    // Every enemy placed counts as one kill, so {1, 3, 2} gives 6. A wave asking for 0 still
    // places one, hence the max.
    int total = 0;
    for (int n : table)
        total += std::max(n, 1);
    EXPECT_EQ(GameManager::soldier_killed, total);
}
INSTANTIATE_TEST_SUITE_P(Tables, WinTest,
                         ::testing::Values(std::vector<int>{2}, std::vector<int>{1, 3, 2}));

TEST_F(LevelTest, FirstTutorialEnemyIsWaveZeroThenTheNextWaveFollowsOrTheLevelIsWon) {
    for (const auto& table : {std::vector<int>{4}, std::vector<int>{4, 2}}) {
        SCOPED_TRACE(table.size());
        // start_the_game marks this key, so it has to be erased again for the second table to
        // begin with the tutorial.
        keys::TutFirstLevel.erase();
        build({0, 10, 20, 30, 40}, {table}, 5, 0);
        // The table asks for 4, but the tutorial puts one enemy in place of that wave and counts
        // it as wave 0. Killing it therefore wins {4} outright, while {4, 2} goes on to its wave
        // of 2.
        ASSERT_EQ(wave().size(), 1u);
        EXPECT_EQ(waves_->WaveSpawned, 1);
        backend.frame();
        starter->start_the_game();
        EXPECT_TRUE(keys::TutFirstLevel.exists());
        EXPECT_FLOAT_EQ(wave()[0]->get<AI>()->listenRange, 5.0f);
        kill_wave();
        EXPECT_EQ(gui->won(), table.size() == 1);
        if (table.size() == 2) {
            EXPECT_EQ(wave().size(), 2u);
        }
        for (SceneObject* r : engine.roots())
            engine.destroy(*r);
        backend.frame();
    }
}

TEST_F(LevelTest, FirstTutorialShowsTheFireControlsUnderFiveMetresOrWhenSpotted) {
    build({0, 10, 20}, {{2}}, 5, 0);
    SceneObject& fire = engine.create_object("FireButton");
    SceneObject& hint = engine.create_object("FirePanel");
    // The controls are linked after the build but before the start, because the fire button must
    // be hidden once start_the_game has returned.
    starter->FireButton = &fire;
    starter->FirePanel = &hint;
    backend.frame();
    starter->start_the_game();
    EXPECT_FALSE(fire.active_self());
    SceneObject* enemy = wave()[0];
    // The first-person object is moved and not its parent, because the distance to the enemy is
    // taken from there. The comparison is strict: 5 m does nothing, 4.99 m brings up the controls.
    fps->transform().set_position(enemy->transform().position() +
                                  glm::vec3(5.0f, 0, 0)); // exactly 5 m
    backend.frame();
    EXPECT_FALSE(fire.active_self()) << "at exactly 5 m nothing happens";
    fps->transform().set_position(enemy->transform().position() + glm::vec3(4.99f, 0, 0));
    backend.frame();
    EXPECT_TRUE(fire.active_self());
    EXPECT_TRUE(hint.active_self());
    // Once the controls are shown the starter no longer has EnemySpawned set, so the check has
    // done its work.
    EXPECT_FALSE(starter->EnemySpawned);
}

TEST_F(LevelTest, FirstTutorialCheckAlsoEndsWhenTheEnemySpotsThePlayer) {
    build({0, 10, 20}, {{2}}, 5, 0);
    SceneObject& fire = engine.create_object("FireButton");
    // FirePanel is left unset here, so showing the controls must cope without the hint.
    starter->FireButton = &fire;
    backend.frame();
    starter->start_the_game();
    // This spot is more than 100 m from the markers and from FirstLevelPos, so distance cannot
    // trigger the controls and isenemyfound alone has to.
    fps->transform().set_position({100, 0, 100});
    backend.frame();
    EXPECT_FALSE(fire.active_self());
    wave()[0]->get<AI>()->isenemyfound = true;
    backend.frame();
    EXPECT_TRUE(fire.active_self());
}

TEST_F(LevelTest, TimeOutJustBeforeTheLastKillEndsWonAndADeathAfterTheWinLeavesItWon) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    build({0, 10, 20}, {{1}}, 5, 0);
    backend.frame();
    starter->start_the_game();
    gm->game_lost_called(); // the timer runs out
    backend.frames(10);     // a sixth of a second, less than 0.4 s
    // The wave has one enemy, so this kill wins the level at once, overtaking the loss that is
    // still waiting.
    kill_wave();
    EXPECT_TRUE(gui->won());
    // Together with the ten frames above this makes 40, about 0.67 s, so the loss asked for
    // earlier has come due.
    backend.frames(30); // the deferred loss arrives and is ignored
    EXPECT_TRUE(gui->won());
    // CallGameFail skips the delay, so it shows that the HUD itself refuses a second end,
    // whichever way it comes.
    gm->CallGameFail();
    EXPECT_TRUE(gui->won());
}

TEST_F(LevelTest, DeferredEndOnlyCountsTheFirstRequestAndArrivesByMessage) {
    build({0, 10, 20}, {{1}}, 5, 0);
    backend.frame();
    starter->start_the_game();
    gm->game_won_called();
    // The death comes second and is dropped, so the level still ends as won.
    gm->player_dead();
    EXPECT_TRUE(gm->is_game_ended());
    // Requesting and ending are separate states: the referee already reports the end while the HUD
    // has not been told.
    EXPECT_FALSE(gui->ended());
    backend.frames(23); // 0.383 s
    EXPECT_FALSE(gui->ended());
    // 25 frames are about 0.417 s, just past the 0.4 s delay, so the two checks close in on it
    // from both sides.
    backend.frames(2);
    EXPECT_TRUE(gui->ended());
    EXPECT_TRUE(gui->won());
}

TEST_F(LevelTest, OwnedWeaponSlotsComeFromTheirKeysAndSlotZeroIsNeverTouched) {
    keys::weapon.mark(2);
    // The flags are read straight after the build with no frame run, so ownership must be set
    // while the scene is created.
    build({0, 10}, {{1}}, 5, 0);
    EXPECT_FALSE(weapons[0]->haveWeapon);
    EXPECT_FALSE(weapons[1]->haveWeapon);
    EXPECT_TRUE(weapons[2]->haveWeapon);
    // Key 2 is still marked from the first scene, so the second build sees keys for slots 0 and 2
    // and must act on 2 alone.
    keys::weapon.mark(0);
    for (SceneObject* r : engine.roots())
        engine.destroy(*r);
    backend.frame();
    build({0, 10}, {{1}}, 5, 0);
    EXPECT_FALSE(weapons[0]->haveWeapon) << "slot 0 is never changed, even with its key";
    EXPECT_TRUE(weapons[2]->haveWeapon);
}

TEST_F(LevelTest, NoMarkerPassingTheFilterPlacesTheWaveAtTheFarthestMarkers) {
    keys::TutFirstLevel.mark();
    LogCapture log;
    // The markers lie at most 7 m apart, so none can be 50 to 60 m from the player and the filter
    // leaves nothing.
    build({0, 3, 4, 6, 7}, {{2}}, 50, 60);
    // The player starts at a drawn marker; the wave goes to the two markers farthest from it.
    const float from = player->transform().position().x;
    // Ties make the stable sort matter. With the player at 3 the distances are 3, 0, 1, 3 and 4,
    // so 7 comes first and then 0 and 6 tie. The one listed first, 0, is expected, so the wave
    // system must also break ties in marker order.
    std::vector<float> xs = {0, 3, 4, 6, 7};
    std::stable_sort(xs.begin(), xs.end(),
                     [&](float a, float b) { return std::abs(a - from) > std::abs(b - from); });
    ASSERT_EQ(wave().size(), 2u);
    std::set<float> got;
    for (SceneObject* e : wave())
        got.insert(e->transform().position().x);
    EXPECT_EQ(got, (std::set<float>{xs[0], xs[1]}));
    EXPECT_TRUE(log.contains("placing the wave at the 2 farthest markers"));
}

TEST_F(LevelTest, LevelBeyondTheTableUsesItsLastRow) {
    keys::TutFirstLevel.mark();
    GameManager::level_no = 7;
    LogCapture log;
    // The two rows differ in size, so a wave of 3 proves that level 7 took the last row and not
    // the first.
    build({0, 10, 20, 30}, {{1}, {3}}, 5, 0);
    EXPECT_EQ(wave().size(), 3u);
    EXPECT_TRUE(log.contains("level 7 is beyond the waves table"));
}

TEST_F(LevelTest, StartVoiceNeverUsesTheFirstClipFirstAndNeverRepeats) {
    RecordingAudioDevice device;
    // The device is a local installed through a pointer, so it is taken out again below before it
    // goes out of scope.
    AudioDevice::install(&device);
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    std::vector<std::string> used;
    // The clip is drawn at random, so twelve levels are played to give a repeat the chance to
    // show. The fixture's fixed seed makes each run the same.
    for (int level = 0; level < 12; ++level) {
        build({0, 10, 20}, {{1}}, 5, 0);
        SceneObject& voice = engine.create_object("voice");
        starter->vocalAudioSource = &voice.add<AudioSource>();
        for (const char* name : {"start_a", "start_b", "start_c"})
            starter->StartingSounds.push_back(AudioClip::silence(name, 1.0f));
        backend.frame();
        // Clearing the device just before the start means the single play found below is the start
        // voice.
        device.clear();
        starter->start_the_game();
        ASSERT_EQ(device.plays().size(), 1u);
        used.push_back(device.plays()[0].clip);
        for (SceneObject* r : engine.roots())
            engine.destroy(*r);
        backend.frame();
    }
    AudioDevice::install(nullptr);
    // StartVocalNum is static and the fixture sets it to 0, so the first clip counts as the one
    // just used. The rule against repeats then keeps it out of the first draw, and the number
    // lives on from scene to scene.
    EXPECT_NE(used[0], "start_a");
    for (size_t i = 1; i < used.size(); ++i)
        EXPECT_NE(used[i], used[i - 1]) << i;
}

TEST_F(LevelTest, LevelStartInterstitialIsAskedForFromLevelTwoOnBeforeTheStartButton) {
    // The table has one row, so levels 2 and 5 play the same wave as level 1 and the level number
    // alone makes the difference.
    for (int level : {1, 2, 5}) {
        GameManager::level_no = level;
        SceneObject& ads = engine.create_object("ads");
        ads.set_tag("ads_obj");
        AdManager& manager = ads.add<AdManager>();
        build({0, 10, 20}, {{1}}, 5, 0);
        // start_the_game is never called here, so the request has to be made by the end of the
        // first frame.
        backend.frame();
        if (level == 1) {
            EXPECT_TRUE(manager.requests().empty());
        } else {
            ASSERT_EQ(manager.requests().size(), 1u) << level;
            EXPECT_EQ(manager.requests()[0].type, LevelStartInterstitial);
            EXPECT_FALSE(manager.requests()[0].date_checker);
        }
        for (SceneObject* r : engine.roots())
            engine.destroy(*r);
        backend.frame();
    }
}

} // namespace
} // namespace th::testing
