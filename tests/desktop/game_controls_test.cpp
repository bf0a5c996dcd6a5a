// The game's desktop controls name real HUD elements, and work them: Escape pauses and resumes,
// the right button zooms through the radial slider, H takes a medic kit.
#include "desktop_fixture.h"

#include "app/desktop_keys.h"
#include "level/game_manager.h"
#include "menus/saved_keys.h"
#include "platform/app/camera.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/weapon_zoom.h"
#include "scenes/gameplay_scene.h"

namespace th::testing {
namespace {

// Starts the real gameplay scene and works it through the game's own table of control paths. The
// constructor goes past the start panel, so each test begins in a running level. The tests then
// check that the table's paths lead to existing elements and that pausing, zooming and healing
// change the game's state.
class GameControlsTest : public DesktopTest {
  protected:
    GameControlsTest() {
        // The tutorial marks and the level number are set before the scene starts, so it comes up
        // as a later level with both tutorials done.
        keys::TutFirstLevel.mark();
        keys::TutSecondLevel.mark();
        register_gameplay_scene(engine);
        GameManager::level_no = 3;
        engine.start_scene("1");
        backend.frame();
        engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click();
        backend.frames(5);
    }
    // An action takes effect in the frame after the press, and a held one does not click again.
    // Both frames are needed so that a second tap counts as a new press.
    void tap(DesktopAction a) {
        controls.press(a);
        backend.frame();
        controls.release(a);
        backend.frame();
    }
    // A test may end while the game is paused, which leaves the time scale at 0.
    ~GameControlsTest() override { engine.set_time_scale(1.0f); }
    // Built before the constructor's body starts the scene, which works because the elements are
    // looked up when an action is used.
    DesktopControls controls{engine, game_control_paths()};
};

TEST_F(GameControlsTest, EveryControlNamesAnElementOfTheHud) {
    const ControlPaths paths = game_control_paths();
    for (int a = 0; a < desktop_action_count; ++a) {
        ASSERT_FALSE(paths.paths[static_cast<size_t>(a)].empty()) << "action " << a;
        // Checks each alternative in the list, not just the first, and a hidden element counts as
        // present.
        for (const std::string& path : paths.paths[static_cast<size_t>(a)])
            EXPECT_TRUE(engine.find_path(path)) << path;
    }
}

TEST_F(GameControlsTest, EscapePausesAndResumes) {
    ASSERT_GT(engine.time_scale(), 0.0f);
    tap(DesktopAction::pause);
    EXPECT_EQ(engine.time_scale(), 0.0f);
    EXPECT_TRUE(engine.find_path("HudCanvas/pause_panel")->active_in_hierarchy());
    // The second tap arrives while the time scale is 0, so the controls must keep working in a
    // paused game.
    tap(DesktopAction::pause);
    EXPECT_GT(engine.time_scale(), 0.0f);
    EXPECT_FALSE(engine.find_path("HudCanvas/pause_panel")->active_in_hierarchy());
}

TEST_F(GameControlsTest, TheRightButtonZoomsWhileHeld) {
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    const float normal = camera->field_of_view;
    controls.press(DesktopAction::zoom);
    backend.frame();
    EXPECT_LT(camera->field_of_view, normal - 10.0f);
    EXPECT_GT(engine.find_object_of_type<WeaponZoom>()->zoom(), 0.99f);
    controls.release(DesktopAction::zoom);
    // One frame is enough to go back to the normal view; the zoom does not linger after the
    // release.
    backend.frame();
    EXPECT_FLOAT_EQ(camera->field_of_view, normal);
}

TEST_F(GameControlsTest, HTakesAMedicKitWhenHurt) {
    FPSPlayer* player = engine.find_object_of_type<FPSPlayer>();
    ASSERT_TRUE(player);
    player->ApplyDamage(50.0f);
    // Read after the damage, so the test does not depend on how much of the 50 points got through.
    const float hurt = player->hitPoints;
    tap(DesktopAction::medic);
    EXPECT_GT(player->hitPoints, hurt);
}

} // namespace
} // namespace th::testing
