// The player's controls: the health bar, the touch joystick, fire button and look area, the keys,
// and the weapon's kick of the view.
#include "kit_fixture.h"

#include "platform/app/screen.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/input/scripted_input.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/player_rig.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/touch_joystick.h"
#include "platform/kit/touch_trigger.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

#include <fmt/format.h>

#include <cmath>

namespace th::testing {
namespace {

// Puts scripted touches, keys and messages into a complete player rig and reads the outcome from
// the walker, the weapons, the stick and the health bar's image. The constructor creates the
// screen elements first, then the rig, then joins the two, and runs one frame before the test body
// starts. Most tests set input and then run frames, since the controls react as frames pass.
// Screen is shared by all tests, so it is reset at both ends.
class KitControlsTest : public KitTest {
  protected:
    KitControlsTest() : dispatcher(engine) {
        Screen::reset();
        canvas = &engine.create_object("HudCanvas");
        Canvas& c = canvas->add<Canvas>();
        // With scaling off, canvas units are pixels, so the touch positions in the tests can be
        // worked out from the rectangles below.
        c.scale_with_screen = false;
        // Covers the whole 1280 by 720 area, so a touch on the joystick or the fire button is over
        // this element as well.
        look = element("LookArea", {0, 0}, {1280, 720});
        joystick = element("JoyStick", {100, 100}, {200, 200});
        fire = element("FireButton", {1000, 100}, {150, 150});
        bar = element("HealthBar", {20, 680}, {200, 20});
        rig = build_player_rig(engine, {});
        attach_touch_controls(rig, joystick, fire, look);
        rig.player->HealthBar = bar->get<Image>();
        backend.frame();
    }
    ~KitControlsTest() override { Screen::reset(); }
    /// A UI element with a clear image, its bottom-left corner at `at` (pixels).
    SceneObject* element(const char* name, glm::vec2 at, glm::vec2 size) {
        SceneObject& o = engine.create_object(name, canvas);
        auto& rt = o.add<UiRect>();
        // Anchors and pivot at zero make the position that of the bottom-left corner and
        // size_offset the full size: the joystick at (100, 100), 200 by 200, has its centre at
        // (200, 200).
        rt.set_anchors({0, 0}, {0, 0});
        rt.pivot = {0, 0};
        rt.anchored_position = at;
        rt.size_offset = size;
        o.add<Image>().colour = {1, 1, 1, 0.01f};
        return &o;
    }
    // The heading in degrees: 0 along +z, 90 along +x. It jumps from 180 to -180, so a difference
    // taken across that point must be wrapped.
    float yaw() const {
        const glm::vec3 f = rig.root->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    PointerDispatcher dispatcher;
    SceneObject* canvas = nullptr;
    SceneObject* look = nullptr;
    SceneObject* joystick = nullptr;
    SceneObject* fire = nullptr;
    SceneObject* bar = nullptr;
    PlayerRig rig;
};

TEST_F(KitControlsTest, HealthBarFollowsEveryHitAndHeal) {
    Image& image = *bar->get<Image>();
    EXPECT_FLOAT_EQ(image.fill_amount(), 1.0f);
    // The bar shows hit points out of 100: 100 - 30 gives 0.7, less 45.5 gives 0.245, and a medic
    // kit's 50 gives 0.745. The second kit fills it, the hit of 10 after that still shows full,
    // and the 200 stops at 0 instead of going below.
    const struct {
        bool heal;
        float amount;
        float fill;
    } steps[] = {{false, 30.0f, 0.7f}, {false, 45.5f, 0.245f}, {true, 0.0f, 0.745f},
                 {true, 0.0f, 1.0f},   {false, 10.0f, 1.0f},   {false, 200.0f, 0.0f}};
    for (const auto& s : steps) {
        if (s.heal)
            engine.send_message(*rig.root, "use_medic_kit");
        else
            rig.player->ApplyDamage(s.amount);
        EXPECT_NEAR(image.fill_amount(), s.fill, 1e-5f) << "hit points " << rig.player->hitPoints;
    }
}

TEST_F(KitControlsTest, JoystickPushWalksThePlayerAndLettingGoStops) {
    TouchJoystick& stick = *joystick->get<TouchJoystick>();
    // The stick's centre is (200, 200), its reach 100 pixels.
    ScriptedInput::touch_down(4, {200, 250});
    backend.frame();
    EXPECT_NEAR(stick.value().y, 0.5f, 1e-4f);
    // 220 pixels above the centre, more than twice the reach, yet the value must stop at 1.
    ScriptedInput::touch_move(4, {200, 420});
    backend.frame();
    EXPECT_NEAR(stick.value().y, 1.0f, 1e-4f) << "held to a full push";
    run_seconds(1.0f);
    // A full push walks about 6 m in a second; the key test below expects half of that for half a
    // second.
    EXPECT_NEAR(rig.root->transform().position().z, 6.0f, 0.3f);
    ScriptedInput::touch_up(4);
    backend.frames(2);
    EXPECT_EQ(stick.value(), glm::vec2(0.0f));
    // Taken after the frames that pass on the release, so only drift after the stop would show.
    const float z = rig.root->transform().position().z;
    run_seconds(0.5f);
    EXPECT_NEAR(rig.root->transform().position().z, z, 0.05f);
}

TEST_F(KitControlsTest, FireButtonHoldsTheTriggerWhileAFingerIsOnIt) {
    WeaponBehavior& pistol = *rig.player_weapons->current();
    run_seconds(0.5f); // drawn
    ScriptedInput::touch_down(2, {1050, 150});
    run_seconds(1.0f);
    const int held = pistol.shots_fired();
    EXPECT_GE(held, 3);
    ScriptedInput::touch_up(2);
    backend.frame();
    run_seconds(1.0f);
    EXPECT_EQ(pistol.shots_fired(), held);
    // Hidden under a finger (the tutorial hides it), it lets go too.
    ScriptedInput::touch_down(3, {1050, 150});
    // The finger gets hold of the trigger first. No touch_up follows for it, so only hiding the
    // button can end the fire.
    backend.frames(2);
    fire->set_active(false);
    const int then = pistol.shots_fired();
    run_seconds(1.0f);
    EXPECT_EQ(pistol.shots_fired(), then);
}

TEST_F(KitControlsTest, DraggingTheLookAreaTurnsTheViewExceptTheZoomSlidersFinger) {
    ScriptedInput::touch_down(1, {640, 360});
    backend.frame();
    ScriptedInput::touch_move(1, {660, 360}); // past the drag threshold
    backend.frame();
    // Measured after the move that passes the threshold, so those first 20 pixels stay out of the
    // sums below.
    const float start = yaw();
    ScriptedInput::touch_move(1, {760, 360});
    backend.frame();
    EXPECT_NEAR(yaw() - start, 100.0f * rig.walker->lookDegreesPerPixel, 1e-3f);

    // The number sent is the id of the finger that is to stop turning the view, here the one
    // already dragging.
    engine.send_message(*rig.root, "do_not_move", 1);
    ScriptedInput::touch_move(1, {860, 360});
    backend.frame();
    EXPECT_NEAR(yaw() - start, 100.0f * rig.walker->lookDegreesPerPixel, 1e-3f)
        << "held by the slider";
    engine.send_message(*rig.root, "now_move");
    ScriptedInput::touch_move(1, {900, 400});
    backend.frame();
    // 100 pixels before the hold and 40 after it (860 to 900). The 100 dragged during the hold are
    // not made up afterwards.
    EXPECT_NEAR(yaw() - start, 140.0f * rig.walker->lookDegreesPerPixel, 1e-3f);
    EXPECT_NEAR(rig.walker->pitch(), 40.0f * rig.walker->lookDegreesPerPixel, 1e-3f);
}

TEST_F(KitControlsTest, EachShotKicksTheViewUpAndALittleAsideAndTheKickStays) {
    WeaponBehavior& pistol = *rig.weapon_behaviours[0];
    ASSERT_GT(pistol.recoilDegrees, 0.0f);
    run_seconds(0.5f); // drawn and ready
    // The kick is the weapon's, whatever the look settings.
    const struct {
        bool invert;
        float sensitivity;
    } cases[] = {{false, 1.0f}, {true, 1.0f}, {false, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("invert {} sensitivity {}", c.invert, c.sensitivity));
        rig.walker->invertLook = c.invert;
        rig.walker->sensitivity = c.sensitivity;
        const float pitch = rig.walker->pitch(), turned = yaw();
        ASSERT_TRUE(pistol.Fire());
        EXPECT_FLOAT_EQ(rig.walker->pitch(), pitch + pistol.recoilDegrees);
        // The remainder brings the difference into -180 to 180, so a turn from 179 to -179 counts
        // as 2 degrees. The sideways kick may go either way, up to a quarter of the upward one.
        EXPECT_LE(std::abs(std::remainder(yaw() - turned, 360.0f)),
                  pistol.recoilDegrees / 4.0f + 1e-3f);
        // The camera looks where the walker says, and stays there until the player pulls back.
        run_seconds(1.0f);
        EXPECT_FLOAT_EQ(rig.walker->pitch(), pitch + pistol.recoilDegrees);
        const glm::vec3 f = rig.camera->transform().forward();
        // The forward vector has length 1, so its y is the sine of the camera's pitch.
        EXPECT_NEAR(glm::degrees(std::asin(f.y)), rig.walker->pitch(), 0.01f);
    }
    // No shot, no kick: an empty magazine, and a weapon that does not kick.
    const float pitch = rig.walker->pitch();
    pistol.bulletsLeft = 0;
    EXPECT_FALSE(pistol.Fire());
    EXPECT_FLOAT_EQ(rig.walker->pitch(), pitch);
    // No reload key is pressed: the weapon has to refill itself in this time, or the next Fire
    // would be refused.
    run_seconds(2.0f); // reloaded
    pistol.recoilDegrees = 0.0f;
    ASSERT_TRUE(pistol.Fire());
    EXPECT_FLOAT_EQ(rig.walker->pitch(), pitch);
}

TEST_F(KitControlsTest, KeysWalkJumpFireReloadAndSwitch) {
    // The second weapon has to be owned, or there would be nothing for the switch below to change
    // to.
    rig.weapon_behaviours[1]->haveWeapon = true;
    ScriptedInput::key_down(Key::w);
    run_seconds(0.5f);
    ScriptedInput::key_up(Key::w);
    backend.frame();
    EXPECT_NEAR(rig.root->transform().position().z, 3.0f, 0.3f);

    ScriptedInput::key_press(Key::space);
    run_seconds(0.2f);
    EXPECT_GT(rig.root->transform().position().y, 0.5f);
    // Time for the jump to end before the weapon is tried.
    run_seconds(1.5f);

    WeaponBehavior& pistol = *rig.weapon_behaviours[0];
    ScriptedInput::key_down(Key::f);
    run_seconds(0.5f);
    ScriptedInput::key_up(Key::f);
    backend.frame();
    EXPECT_GE(pistol.shots_fired(), 1);
    ScriptedInput::key_press(Key::r);
    backend.frames(2);
    EXPECT_TRUE(pistol.reloading());

    // Pressed while the pistol is still reloading, so a reload must not block the switch.
    ScriptedInput::key_press(Key::e);
    backend.frames(2);
    EXPECT_EQ(rig.player_weapons->currentWeapon, 1);
    ScriptedInput::key_press(Key::q);
    backend.frames(2);
    EXPECT_EQ(rig.player_weapons->currentWeapon, 0);
    // The -1 would come back if nothing had been saved, so a 0 here shows that the switch wrote
    // the weapon's index.
    EXPECT_EQ(store->get_int("MyWeapon", -1), 0);
}

} // namespace
} // namespace th::testing
