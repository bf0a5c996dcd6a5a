// What the mouse, keys and controller do through the HUD's own controls, and when the mouse
// turns the view.
#include "desktop_fixture.h"

#include "platform/backends/desktop/desktop_controls.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/touch_joystick.h"
#include "platform/kit/weapon_behavior_component.h"

namespace th::testing {
namespace {

// Presses desktop actions and checks what happens at the far end: button clicks, the weapon's
// trigger, the slider, the joystick and the player's view. Calls on the controls are only
// requests; they take effect when the next backend frame starts, so each test makes its calls,
// runs a frame and then looks. The action paths are set before the controls are built from them.
// Mouse look is the exception, answered at once from a layout passed in.
class ControlsTest : public DesktopTest {
  protected:
    ControlsTest() {
        build_hud();
        paths[DesktopAction::fire] = {"HudCanvas/GamePlayCanvas/FireButton"};
        paths[DesktopAction::zoom] = {"HudCanvas/GamePlayCanvas/ZoomSlider"};
        // The first path names a button that is hidden: the next one is used.
        paths[DesktopAction::next_weapon] = {"HudCanvas/GamePlayCanvas/Hidden",
                                             "HudCanvas/GamePlayCanvas/JumpButton"};
        // This path names nothing on purpose, to show that an action without an element is
        // harmless.
        paths[DesktopAction::pause] = {"HudCanvas/GamePlayCanvas/NoSuchButton"};
        // Hidden exists in the scene but is inactive, so being found is not enough for the
        // controls to use it.
        hidden = element(*play, "Hidden", {0, 600}, {50, 50});
        hidden->add<Button>().on_click.add([this] { ++hidden_clicks; });
        hidden->set_active(false);
        jump->get<Button>()->on_click.add([this] { ++jump_clicks; });
        controls = std::make_unique<DesktopControls>(engine, paths);
        backend.frame();
    }
    // Reads the weapon's trigger rather than the button, so it shows that the press went all the
    // way through the HUD wiring.
    bool trigger_held() const { return rig.trigger->triggerHeld; }

    ControlPaths paths;
    SceneObject* hidden = nullptr;
    int hidden_clicks = 0;
    int jump_clicks = 0;
    std::unique_ptr<DesktopControls> controls;
};

TEST_F(ControlsTest, AClickActionClicksTheFirstShownButtonOfItsList) {
    controls->press(DesktopAction::next_weapon);
    EXPECT_EQ(jump_clicks, 0) << "nothing happens before the next frame starts";
    backend.frame();
    EXPECT_EQ(jump_clicks, 1);
    EXPECT_EQ(hidden_clicks, 0);
    // Held keys do not click again; a new press does.
    controls->press(DesktopAction::next_weapon);
    backend.frame();
    EXPECT_EQ(jump_clicks, 1);
    // The release re-arms the action. Both calls come before one frame, and the click still
    // counts, so a quick tap between frames is not lost.
    controls->release(DesktopAction::next_weapon);
    controls->press(DesktopAction::next_weapon);
    backend.frame();
    EXPECT_EQ(jump_clicks, 2);

    // Once shown, the earlier path wins over the jump button: the list is gone through again for
    // every press, in order of preference.
    hidden->set_active(true);
    controls->release(DesktopAction::next_weapon);
    controls->press(DesktopAction::next_weapon);
    backend.frame();
    EXPECT_EQ(hidden_clicks, 1);
    EXPECT_EQ(jump_clicks, 2);

    // An action whose button is not in the scene does nothing at all.
    controls->press(DesktopAction::pause);
    // There is no value to check here; the frames only have to run through without failing.
    backend.frame();
    controls->release(DesktopAction::pause);
    backend.frame();
}

TEST_F(ControlsTest, FireHoldsTheFireButtonDownUntilLetGo) {
    controls->press(DesktopAction::fire);
    backend.frame();
    EXPECT_TRUE(trigger_held());
    EXPECT_TRUE(fire->get<Button>()->held()) << "the button shows as pressed";
    EXPECT_TRUE(controls->held(DesktopAction::fire));
    backend.frames(3);
    EXPECT_TRUE(trigger_held());
    controls->release(DesktopAction::fire);
    backend.frame();
    EXPECT_FALSE(trigger_held());
    EXPECT_FALSE(fire->get<Button>()->held());

    // Let go of everything: a held fire is released even if the button was hidden meanwhile.
    controls->press(DesktopAction::fire);
    backend.frame();
    play->set_active(false);
    controls->release_all();
    backend.frame();
    EXPECT_FALSE(fire->get<Button>()->held());
    // The canvas comes back to show that the trigger did not stay stuck from before it was hidden.
    play->set_active(true);
    backend.frame();
    EXPECT_FALSE(trigger_held());
}

TEST_F(ControlsTest, ZoomPullsTheSliderToTheEndWhileHeld) {
    Slider& slider = *zoom->get<Slider>();
    std::vector<float> heard;
    // The listener keeps every value it is told, so the final comparison also catches repeated or
    // in-between changes, which the slider's end value alone would not show.
    slider.on_value_changed.add([&](float v) { heard.push_back(v); });
    controls->press(DesktopAction::zoom);
    backend.frame();
    EXPECT_EQ(slider.value(), 100.0f);
    controls->release(DesktopAction::zoom);
    backend.frame();
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(heard, (std::vector<float>{100.0f, 0.0f})) << "listeners hear it as from a finger";
}

TEST_F(ControlsTest, MouseLookHoldsOnlyWhileTheLookAreaIsUnderTheCrosshairInAGoingGame) {
    const glm::vec2 screen(1280, 720);
    // The crosshair is at (640, 360), and the look area spans x 400 to 1280 over the full height,
    // so it lies underneath. The layout is made anew for every question because each step changes
    // the scene.
    EXPECT_TRUE(controls->wants_mouse_look(UiLayout::lay_out(screen), screen));

    engine.set_time_scale(0.0f);
    EXPECT_FALSE(controls->wants_mouse_look(UiLayout::lay_out(screen), screen))
        << "a frozen game frees the cursor";
    // Time has to run again, or the checks below would be false for the wrong reason.
    engine.set_time_scale(1.0f);

    // A panel over the middle of the screen (a menu, the start panel).
    SceneObject* panel = element(*hud, "Panel", {300, 200}, {700, 300});
    // The panel covers x 300 to 1000 and y 200 to 500, so it takes the middle of the screen from
    // the look area.
    EXPECT_FALSE(controls->wants_mouse_look(UiLayout::lay_out(screen), screen));
    panel->get<Image>()->pointer_target = false;
    EXPECT_TRUE(controls->wants_mouse_look(UiLayout::lay_out(screen), screen))
        << "a picture the pointer passes through does not count";

    // The panel belongs to the outer canvas and stays, but it no longer takes the pointer; only
    // the look area goes away with its parent.
    play->set_active(false);
    EXPECT_FALSE(controls->wants_mouse_look(UiLayout::lay_out(screen), screen))
        << "no look area, no mouse look";
}

TEST_F(ControlsTest, LookingTurnsTheViewThroughTheLookArea) {
    const glm::vec3 before = rig.root->transform().forward();
    // Two looks before one frame add up: 100 + 20 = 120 pixels across and 40 down, each turned
    // into degrees by the walker's own factor.
    controls->look({100.0f, 40.0f});
    controls->look({20.0f, 0.0f});
    backend.frame();
    const glm::vec3 after = rig.root->transform().forward();
    // atan2(x, z) gives the heading about the vertical axis, so the difference is the turn alone,
    // whatever way the player faced at first.
    const float yaw = glm::degrees(std::atan2(after.x, after.z) - std::atan2(before.x, before.z));
    EXPECT_NEAR(yaw, 120.0f * rig.walker->lookDegreesPerPixel, 0.01f);
    EXPECT_NEAR(rig.walker->pitch(), 40.0f * rig.walker->lookDegreesPerPixel, 0.01f);
    backend.frame();
    EXPECT_NEAR(rig.walker->pitch(), 40.0f * rig.walker->lookDegreesPerPixel, 0.01f)
        << "a look is used once";
}

TEST_F(ControlsTest, TheStickPushesTheOnScreenJoystick) {
    TouchJoystick& stick = *joystick->get<TouchJoystick>();
    controls->move({0.0f, 0.5f});
    backend.frame();
    EXPECT_NEAR(stick.value().x, 0.0f, 1e-5f);
    EXPECT_NEAR(stick.value().y, 0.5f, 1e-5f);
    // A stick position holds until the next move call, which is why the player keeps walking
    // through the 30 frames below with no further input.
    controls->move({-1.0f, 0.0f});
    backend.frame();
    EXPECT_NEAR(stick.value().x, -1.0f, 1e-5f);
    const glm::vec3 at = rig.root->transform().position();
    backend.frames(30);
    EXPECT_GT(glm::length(rig.root->transform().position() - at), 1.0f) << "the player walks";
    controls->move({0.0f, 0.0f});
    backend.frame();
    // The comparison is exact: a small remainder would keep the player creeping.
    EXPECT_EQ(stick.value(), glm::vec2(0.0f)) << "letting the stick go lets the joystick go";
}

} // namespace
} // namespace th::testing
