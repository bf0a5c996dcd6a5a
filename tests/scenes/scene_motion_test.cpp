// Motion as the shipped scenes place it: the level's black cover lifts as play begins, soldiers
// cry out as they die, the frame-rate readout shows in development runs only.
#include "level/game_manager.h"
#include "menus/saved_keys.h"
#include "platform/animation/renderer.h"
#include "platform/app/application.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "scenes/gameplay_scene.h"
#include "scenes/preloading_scene.h"
#include "ui/infinite_object.h"

#include <gtest/gtest.h>

namespace th {
namespace {

// Runs the level and preloading scenes frame by frame on a headless backend and checks what moves
// or sounds over time: fades, calls, cries, the tutorial's hint and the frame-rate label. Buttons
// are clicked directly on their component, not through a simulated finger. Most level tests go
// through one helper that skips the tutorials; those about the first tutorial start the scene
// themselves, with no tutorial key written. The store, the audio device and several static values
// are shared by the whole process, so the fixture sets them before a scene starts and clears them
// afterwards.
class SceneMotionTest : public ::testing::Test {
  protected:
    SceneMotionTest() : store(PrefStore::in_memory()), backend(engine) {
        Prefs::install(store.get());
        AudioDevice::install(&device);
        Random::seed(5);
        Time::set_scale(1.0f);
        Application::reset();
        // This static outlives a single test, so it is cleared on the way in as well as on the way
        // out; otherwise a test would begin with what an earlier one left.
        infinite_object::objCreated = false;
        register_gameplay_scene(engine);
        register_preloading_scene(engine);
    }
    ~SceneMotionTest() override {
        AudioDevice::install(nullptr);
        Prefs::install(nullptr);
        Application::reset();
        infinite_object::objCreated = false;
    }
    // The level number and the tutorial marks must be set before the scene starts. One frame runs
    // before the click, none after it, so callers have to run frames before they look at the
    // effects.
    void start_level(int level) {
        keys::TutFirstLevel.mark();
        keys::TutSecondLevel.mark();
        GameManager::level_no = level;
        engine.start_scene("1");
        backend.frame();
        engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click();
    }

    std::unique_ptr<PrefStore> store;
    RecordingAudioDevice device;
    Engine engine;
    HeadlessBackend backend;
};

TEST_F(SceneMotionTest, LevelsBlackCoverLiftsWithinTwoSecondsOfTheStartButton) {
    start_level(3);
    SceneObject* fade = engine.find_path("HudCanvas/Fade");
    ASSERT_NE(fade, nullptr);
    backend.frame();
    ASSERT_TRUE(fade->active_in_hierarchy());
    EXPECT_FLOAT_EQ(fade->get<Image>()->colour.a, 1.0f) << "play begins from black";
    backend.frames(30);
    const float half_way = fade->get<Image>()->colour.a;
    EXPECT_GT(half_way, 0.0f);
    EXPECT_LT(half_way, 1.0f);
    // Together with the 1 and the 30 frames above this makes 121 since the click, one frame past
    // two seconds.
    backend.frames(90);
    EXPECT_FALSE(fade->active_in_hierarchy()) << "gone two seconds after the start button";
}

TEST_F(SceneMotionTest, EverySoldierCriesOutAsHeDiesNeverAsTheOneBeforeHim) {
    start_level(10);
    std::vector<std::string> cries;
    // Each round kills at most one soldier, the first living one found, and the two frames before
    // it let the previous death take its course.
    for (int round = 0; round < 4; ++round) {
        backend.frames(2);
        for (SceneObject* soldier : engine.find_all_with_tag("Flesh")) {
            CharacterDamage* d = soldier->get_in_children<CharacterDamage>(true);
            if (!d || d->dead()) continue;
            // Emptied right before the blow, and no frame runs before the records are read, so
            // every cry found belongs to this soldier.
            device.clear();
            d->ApplyDamage(100000.0f);
            // Keeps only clips whose name begins with the prefix and which came from the death
            // voice; other sounds of the same moment are ignored.
            for (const PlayRecord& p : device.plays())
                if (p.clip.rfind("enemy_die_", 0) == 0 && p.source == "DeathVoice")
                    cries.push_back(p.clip);
            break;
        }
    }
    // A round with nobody left alive adds no cry, so three of four are enough; they still give two
    // neighbouring pairs to compare.
    ASSERT_GE(cries.size(), 3u);
    for (size_t i = 1; i < cries.size(); ++i)
        EXPECT_NE(cries[i], cries[i - 1]);
}

TEST_F(SceneMotionTest, PlayBeginsWithGoTheSupplyCrateOpensAndTheTutorialBeaconFacesThePlayer) {
    GameManager::level_no = 1; // a fresh installation: the first tutorial runs
    // The scene is started here and not through the helper, which would mark the tutorials and so
    // keep the beacon's hint away.
    engine.start_scene("1");
    backend.frame();
    SceneObject* go = engine.find_path("HudCanvas/GoCall");
    SceneObject* ammo = engine.find_path("SupplyCrate/AmmoBox1");
    ASSERT_TRUE(go && ammo) << "the crate stands on its own, off its marker";
    EXPECT_FALSE(go->active_self());
    EXPECT_FALSE(ammo->active_self());
    engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click();
    backend.frames(2);
    EXPECT_TRUE(go->active_in_hierarchy());
    EXPECT_TRUE(ammo->active_in_hierarchy());
    SceneObject* beacon = nullptr;
    // The beacon is looked for among the root objects, because it no longer hangs below the marker
    // it was placed on.
    for (SceneObject* r : engine.roots())
        if (r->name() == "TutorialBeacon") beacon = r;
    ASSERT_NE(beacon, nullptr) << "detached from its marker";
    EXPECT_TRUE(beacon->active_in_hierarchy()) << "shown with the first tutorial's hint";
    // 102 frames since the click are 1.7 seconds, a little beyond the second and a half that the
    // call stays up.
    backend.frames(100);
    EXPECT_FALSE(go->active_self()) << "gone after a second and a half";
    const glm::vec3 to_player =
        engine.find_with_tag("Player")->transform().position() - beacon->transform().position();
    // Both vectors have length one, so the product is the cosine of the angle between them. Above
    // 0.9 means that the beacon faces the player to within about 26 degrees.
    EXPECT_GT(glm::dot(beacon->transform().forward(), glm::normalize(to_player)), 0.9f);
}

TEST_F(SceneMotionTest, TheFirstTutorialsHintLeavesTheTimeAndKillsInSight) {
    GameManager::level_no = 1; // a fresh installation: the first tutorial runs
    engine.start_scene("1");
    backend.frame();
    engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click();
    backend.frames(2);
    SceneObject* hint = engine.find_path("HudCanvas/GamePlayCanvas/TutorialMian");
    ASSERT_TRUE(hint && hint->active_in_hierarchy());
    const ScreenRect box = hint->get<UiRect>()->screen_rect();
    for (const char* name : {"Time", "KillsCaption", "Kills"}) {
        SceneObject* o = engine.find_path(std::string("HudCanvas/GamePLayUiCanvas/") + name);
        ASSERT_TRUE(o && o->active_in_hierarchy()) << name;
        const ScreenRect r = o->get<UiRect>()->screen_rect();
        // Two upright boxes are apart when one lies wholly above, below, right or left of the
        // other; one of the four is enough. Shared edges count as apart: a hint from y 100 to 200
        // and a label from 200 to 230 pass.
        EXPECT_TRUE(r.min.y >= box.max.y || r.max.y <= box.min.y || r.min.x >= box.max.x ||
                    r.max.x <= box.min.x)
            << name << " lies under the hint";
    }
}

TEST_F(SceneMotionTest, APauseTakesGoOffTheScreenAtOnce) {
    start_level(3);
    SceneObject* go = engine.find_path("HudCanvas/GoCall");
    ASSERT_NE(go, nullptr);
    // The call must still be up at the moment of the pause, or its absence afterwards would prove
    // nothing. Thirty frames are well inside its second and a half.
    backend.frames(30);
    ASSERT_TRUE(go->active_in_hierarchy()) << "still up half a second into play";
    ASSERT_TRUE(engine.find_path("HudCanvas/GamePlayCanvas/PauseButton")->get<Button>()->click());
    backend.frames(2);
    EXPECT_TRUE(engine.find_path("HudCanvas/pause_panel")->active_in_hierarchy());
    EXPECT_FALSE(go->active_in_hierarchy())
        << "the stopped clock would hold it over the pause panel";
}

TEST_F(SceneMotionTest, TheViewReddensToHalfAsThePlayerFalls) {
    start_level(3);
    SceneObject* tint = engine.find_path("Player/Main Camera/DeathTint");
    ASSERT_NE(tint, nullptr);
    const Renderer* r = tint->get<Renderer>();
    // Some frames of ordinary play come first, to show that the tint stays fully clear until the
    // damage arrives.
    backend.frames(10);
    EXPECT_EQ(r->material().color("_TintColor").a, 0.0f) << "clear while the player lives";
    engine.find_with_tag("Player")->get<FPSPlayer>()->ApplyDamage(1000.0f);
    backend.frames(60);
    // The tolerance works out at about 0.0118, so an alpha between roughly 0.488 and 0.512 passes
    // one second after the blow.
    EXPECT_NEAR(r->material().color("_TintColor").a, 0.5f, 0.7f / 60.0f + 1e-4f);
    EXPECT_GT(r->material().color("_TintColor").r, 0.5f);
}

TEST_F(SceneMotionTest, FrameRateReadoutShowsInDevelopmentRunsOnly) {
    for (const bool dev : {true, false}) {
        Application::set_development_build(dev);
        // The fixture clears this only once per test, while the loop starts the scene twice, so
        // the second pass needs its own reset.
        infinite_object::objCreated = false;
        engine.start_scene("preloading");
        // A little more than one second at sixty frames, after which the label is expected to hold
        // a measured rate.
        backend.frames(65);
        SceneObject* fps = engine.find_path("FpsCanvas/FPS");
        ASSERT_NE(fps, nullptr);
        const TextLabel* label = fps->get<TextLabel>();
        EXPECT_EQ(label->enabled, dev);
        EXPECT_EQ(label->text, dev ? "60.00 FPS" : "");
        // The whole canvas is removed and a frame run, so that the second pass cannot find the
        // label left by the first.
        engine.destroy(fps->root());
        backend.frame();
    }
}

} // namespace
} // namespace th
