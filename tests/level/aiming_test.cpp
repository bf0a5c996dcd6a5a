// The aiming aids and combat HUD: auto-fire over enemies, the radial zoom slider, bullet icons
// and the scaled bar.
#include "hud_fixture.h"

#include "level/clip_size_manager.h"
#include "level/health_bar_controller.h"
#include "level/radial_slider_zoom.h"
#include "menus/game_data.h"
#include "platform/app/screen.h"
#include "platform/input/input.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/input/scripted_input.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace th::testing {
namespace {

// Fixture that keeps each test's saved state, time scale and input apart from the others. Member
// order matters: backend is built from engine, and store is declared first so that it outlives
// both. The pointers are null until build_shooter runs; they refer to components on engine's
// objects and are not freed here.
class AimingTest : public ::testing::Test {
  protected:
    // Prefs, Time and Input are shared by the whole process, so they are put into a known state
    // before a test builds its scene. A scale or a held touch left by an earlier test would change
    // what a frame does.
    AimingTest() : store(PrefStore::in_memory()), backend(engine) {
        Prefs::install(store.get());
        Time::set_scale(1.0f);
        Input::reset();
    }
    // The body runs before the members are destroyed, so Prefs lets go of the store while the
    // store still exists.
    ~AimingTest() override {
        Input::reset();
        Prefs::install(nullptr);
    }

    /// The player with the aid and a trigger whose weapon may shoot every frame, a main camera at
    /// the origin looking along +Z, and the crosshair.
    void build_shooter() {
        Engine::Assembly assembly(engine);
        SceneObject& camera = engine.create_object("Main Camera");
        camera.set_tag(Camera::main_tag);
        camera.add<Camera>();
        SceneObject& p = engine.create_object("Player");
        p.set_tag("Player");
        SceneObject& weapons = engine.create_object("Weapons", &p);
        PlayerWeapons& pw = weapons.add<PlayerWeapons>();
        SceneObject& w = engine.create_object("rifle", &weapons);
        weapon = &w.add<WeaponBehavior>();
        // With no wait between shots or before the first one, the number of frames alone decides
        // how many shots are possible. The 100000 rounds keep the clip from running out: the tests
        // here fire a dozen or so.
        weapon->haveWeapon = true;
        weapon->fireRate = 0.0f;
        weapon->readyTime = 0.0f;
        weapon->bulletsPerClip = weapon->bulletsLeft = 100000;
        weapon->aimFrom = &camera;
        pw.weaponOrder.emplace_back(&w);
        p.add<WeaponBehaviorComponent>().playerWeapons = &pw;
        aid = &p.add<MakeCrossHairRed>();
        crosshair = &engine.create_object("Crosshair").add<Image>();
        crosshair->colour = {0.2f, 0.4f, 0.6f, 1.0f};
        aid->_CrossHairImage = crosshair;
    }
    /// An enemy root tagged "Flesh" 10 m ahead, hit only through its arm's collider.
    void enemy_ahead() {
        // The root stands 3 m to the side and has no collider. The arm's offset of -3 puts its box
        // at (3 - 3, 0, 10) = (0, 0, 10), right on the camera's line of sight. The tag is on the
        // root and not on the arm, so the aid has to get from the collider it hits to the tagged
        // object above it.
        SceneObject& root = engine.create_object("soldier");
        root.set_tag("Flesh");
        root.transform().set_position({3, 0, 10});
        SceneObject& arm = engine.create_object("Arm", &root);
        arm.transform().set_local_position({-3, 0, 0});
        arm.add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    }
    void wall_ahead() {
        // The wall carries no tag, which is what sets it apart from the enemy for the aid.
        SceneObject& wall = engine.create_object("Wall");
        wall.transform().set_position({0, 0, 8});
        wall.add<BoxCollider>().size = {4, 4, 1};
    }

    std::unique_ptr<PrefStore> store;
    Engine engine;
    HeadlessBackend backend;
    WeaponBehavior* weapon = nullptr;
    MakeCrossHairRed* aid = nullptr;
    Image* crosshair = nullptr;
};

TEST_F(AimingTest, OverAnEnemysArmTheCrosshairIsRedAndAShotIsRequestedEveryFrame) {
    build_shooter();
    enemy_ahead();
    aid->IsAutoShootAllowed = true;
    backend.frame();
    // The halves are whole pixels: the division is done on integers before the cast, so a width of
    // 1281 would give 640 and not 640.5.
    EXPECT_FLOAT_EQ(aid->screen_width_mid, static_cast<float>(Screen::width() / 2));
    EXPECT_FLOAT_EQ(aid->screen_height_mid, static_cast<float>(Screen::height() / 2));
    EXPECT_EQ(crosshair->colour, MakeCrossHairRed::red);
    // The count after the first frame is taken as a base and only has to be at least 1. The next
    // ten frames must then add exactly ten shots, so a skipped or doubled shot fails the test.
    const int shots = weapon->shots_fired();
    EXPECT_GE(shots, 1);
    backend.frames(10);
    EXPECT_EQ(weapon->shots_fired(), shots + 10);
}

TEST_F(AimingTest, OverAWallTheCrosshairIsWhiteAndNothingIsFired) {
    build_shooter();
    wall_ahead();
    aid->IsAutoShootAllowed = true;
    backend.frames(5);
    // White differs from the starting tint, so this proves that a hit on something other than an
    // enemy repaints the crosshair, whereas hitting nothing leaves it as it was.
    EXPECT_EQ(crosshair->colour, MakeCrossHairRed::white);
    EXPECT_EQ(weapon->shots_fired(), 0);
}

TEST_F(AimingTest, OverNothingTheTintStaysAndWithTheSwitchOffNothingHappens) {
    build_shooter();
    aid->IsAutoShootAllowed = true;
    backend.frames(3);
    // The starting tint is neither red nor white, so a crosshair that was never painted can be
    // told from one painted either way.
    EXPECT_EQ(crosshair->colour, Colour(0.2f, 0.4f, 0.6f, 1.0f)) << "nothing hit: the tint is kept";
    // No frame runs between adding the enemy and switching the aid off, so the aid never sees the
    // enemy while it is on.
    enemy_ahead();
    aid->IsAutoShootAllowed = false;
    backend.frames(3);
    EXPECT_EQ(crosshair->colour, Colour(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(weapon->shots_fired(), 0);
    aid->IsAutoShootAllowed = true;
    backend.frame();
    EXPECT_EQ(crosshair->colour, MakeCrossHairRed::red);
    aid->IsAutoShootAllowed = false;
    // The enemy is replaced by a wall while the aid is off. Had the aid still been looking, the
    // wall would have turned the crosshair white, so red shows that switching off freezes the tint
    // and does not reset it.
    engine.destroy(*engine.find_with_tag("Flesh"));
    wall_ahead();
    backend.frames(2);
    EXPECT_EQ(crosshair->colour, MakeCrossHairRed::red) << "switched off, the last tint stays";
}

// Adds a canvas with the zoom slider, and two probes for the messages the slider sends. It reuses
// AimingTest only for its engine, backend and clean global state; build_shooter is not called.
class ZoomSliderTest : public AimingTest {
  protected:
    void SetUp() override {
        Engine::Assembly assembly(engine);
        SceneObject& canvas = engine.create_object("Canvas");
        canvas.add<Canvas>();
        SceneObject& zoom = engine.create_object("Zoom", &canvas);
        UiRect& r = zoom.add<UiRect>();
        r.anchored_position = {0, -160}; // its centre at (640, 200) on the 1280 x 720 screen
        // A box of 100 by 100 about that centre covers x 590 to 690 and y 150 to 250. The tests'
        // presses at heights 200, 210 and 160 fall inside it, and the one at (100, 600) falls
        // outside.
        r.size_offset = {100, 100};
        zoom.add<Image>();
        slider = &zoom.add<radial_slider_zoom>();
        SceneObject& bar_object = engine.create_object("Bar", &zoom);
        bar_object.add<UiRect>();
        bar = &bar_object.add<Image>();
        // The bar is a child of the slider's object and lies over it, so it is kept out of pointer
        // hits and the press goes to the slider's own image.
        bar->pointer_target = false;
        bar->fill_method = FillMethod::radial_360;
        bar->set_fill_amount(0.0f);
        SceneObject& knob_object = engine.create_object("Knob", &zoom);
        knob = &knob_object.add<UiRect>();
        slider->_bar = bar;
        slider->button = knob;
        SceneObject& p = engine.create_object("Player");
        p.set_tag("Player");
        // The slider is given no reference to either probe. The player's probe hears when movement
        // must stop and resume, the gun's probe hears the zoom value, and separate lists let each
        // be compared exactly.
        player_probe = &p.add<MessageProbe>();
        SceneObject& gun = engine.create_object("Gun");
        gun.set_tag("gun");
        gun_probe = &gun.add<MessageProbe>();
    }
    // Signed turn about Z in degrees. A turn by a about Z has z = sin(a/2) and w = cos(a/2), so
    // atan2 gives half the angle: for -77.5 degrees it returns -38.75, which is then doubled. This
    // holds only while the knob turns about Z alone.
    float knob_turn() const {
        const glm::quat q = knob->transform().local_rotation();
        return glm::degrees(2.0f * std::atan2(q.z, q.w));
    }

    // Built on the base class's engine, which exists before this member and is destroyed after it.
    PointerDispatcher dispatcher{engine};
    radial_slider_zoom* slider = nullptr;
    Image* bar = nullptr;
    UiRect* knob = nullptr;
    MessageProbe* player_probe = nullptr;
    MessageProbe* gun_probe = nullptr;
};

TEST_F(ZoomSliderTest, ValueShowsOnTheBarAndKnobOverA155DegreeSweep) {
    struct Case {
        float value;
        float fill;
        float turn;
    };
    // Within the range the turn is value / 100 * 155 degrees, negative for clockwise, and the fill
    // is that angle over 360: 50 gives 77.5 and 77.5 / 360 = 0.2153. The rows run on one slider
    // and their order matters: 150 changes nothing, so it still shows the 31 degrees left by 20,
    // and 100 likewise keeps the 0 before it.
    for (const Case& c : std::vector<Case>{{50, 0.2153f, -77.5f},
                                           {0, 0.0f, 0.0f},
                                           {100, 0.0f, 0.0f},
                                           {-1, 0.0f, 0.0f},
                                           {20, 0.0861f, -31.0f},
                                           {150, 0.0861f, -31.0f}}) {
        slider->value_change(c.value);
        EXPECT_NEAR(bar->fill_amount(), c.fill, 1e-4f) << c.value;
        EXPECT_NEAR(knob_turn(), c.turn, 1e-3f) << c.value;
    }
    // Not-a-number fails every ordered comparison, so a range check written the wrong way round
    // would let it through to the rotation.
    slider->value_change(std::nanf(""));
    EXPECT_NEAR(knob_turn(), -31.0f, 1e-3f) << "not a number changes nothing";
}

TEST_F(ZoomSliderTest, FingerPressedOnTheSliderZoomsAsItSlidesDownAndOtherFingersAreIgnored) {
    backend.frame();
    // An id other than 0 shows that the finger's own number is stored and passed on in
    // do_not_move.
    ScriptedInput::touch_down(3, {640, 200});
    backend.frame();
    EXPECT_TRUE(slider->can_save_value);
    EXPECT_EQ(slider->slider_finger_id, 3);
    EXPECT_FLOAT_EQ(slider->start_pos_val, 200.0f);
    EXPECT_EQ(player_probe->got, std::vector<std::string>{"do_not_move:3"});

    // The finger slides 100 down from a reference height of 200, half of the way to the bottom
    // edge, which gives 50. Sliding down raises the value.
    ScriptedInput::touch_move(3, {640, 100});
    backend.frame();
    EXPECT_FLOAT_EQ(slider->_value, 50.0f);
    EXPECT_NEAR(bar->fill_amount(), 0.2153f, 1e-4f);
    EXPECT_EQ(gun_probe->got, std::vector<std::string>{"fov:50"});

    // The second finger lands inside the slider too, so it is ignored because finger 3 holds the
    // slider, not because it missed. Had it been followed, height 20 would have given a value of
    // 90.
    ScriptedInput::touch_down(4, {640, 210});
    backend.frame();
    ScriptedInput::touch_move(4, {640, 20});
    backend.frame();
    EXPECT_EQ(slider->slider_finger_id, 3) << "a second finger is ignored";
    EXPECT_FLOAT_EQ(slider->_value, 50.0f);
    EXPECT_EQ(player_probe->count("do_not_move:4"), 0);

    ScriptedInput::touch_up(3);
    backend.frame();
    EXPECT_EQ(slider->slider_finger_id, -1);
    EXPECT_FALSE(slider->can_save_value);
    EXPECT_EQ(player_probe->got.back(), "now_move");
    // Finger 4 is still down and must be lifted, so that the next press starts with no touch held.
    ScriptedInput::touch_up(4);
    backend.frames(2);

    // A later press keeps the first reference height; the bottom edge (100) leaves the bar alone.
    ScriptedInput::touch_down(5, {640, 160});
    backend.frame();
    EXPECT_FLOAT_EQ(slider->start_pos_val, 200.0f);
    ScriptedInput::touch_move(5, {640, 0});
    backend.frame();
    EXPECT_FLOAT_EQ(slider->_value, 100.0f);
    EXPECT_NEAR(bar->fill_amount(), 0.2153f, 1e-4f);
    EXPECT_EQ(gun_probe->got.back(), "fov:100");
    // A touch taken away by the system has to free the slider just as a lifted finger does, or the
    // player would stay unable to move.
    ScriptedInput::touch_cancel(5);
    backend.frame();
    EXPECT_EQ(slider->slider_finger_id, -1);
    EXPECT_EQ(player_probe->got.back(), "now_move");
}

TEST_F(ZoomSliderTest, FingersElsewhereDoNotReachTheSlider) {
    backend.frame();
    ScriptedInput::touch_down(0, {100, 600});
    backend.frame();
    ScriptedInput::touch_move(0, {100, 300});
    backend.frame();
    EXPECT_FALSE(slider->can_save_value);
    EXPECT_TRUE(player_probe->got.empty());
    EXPECT_TRUE(gun_probe->got.empty());
}

TEST_F(AimingTest, BulletIconsShowTheClipSizeLevelAndLeaveIconZeroAlone) {
    game_data* choice = game_data::Instance();
    ASSERT_NE(choice, nullptr);
    choice->ist_clip_size = 3;
    SceneObject& row = engine.create_object("Bullets");
    clip_size_manager& icons = row.add<clip_size_manager>();
    std::vector<SceneObject*> bullet;
    for (int k = 0; k < 5; ++k) {
        bullet.push_back(&engine.create_object("Bullet" + std::to_string(k), &row));
        icons.bullets.emplace_back(bullet.back());
    }
    // Icon 0 is switched off by hand first. A manager that counted it as part of the level would
    // switch it on again, so its staying off shows that it is left alone.
    bullet[0]->set_active(false);
    SceneObject& fired = engine.create_object("Fired", &row);
    fired.set_active(false);
    icons.fired_bullet_anim = &fired;
    backend.frame();
    auto shown = [&] {
        std::vector<bool> out;
        for (SceneObject* b : bullet)
            out.push_back(b->active_self());
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(icons.last_time_bullets, 3);
    EXPECT_FALSE(fired.active_self());
    // Icon k, from 1 up, is shown when k is at most the level. Going from 3 to 5 is a rise, so the
    // fired-bullet object stays hidden; the later drop from 5 to 1 is what shows it.
    icons.set_bullet_active(5);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_FALSE(fired.active_self());
    icons.set_bullet_active(1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_TRUE(fired.active_self()) << "fewer than last time";
}

TEST_F(AimingTest, BarScalesTowardItsLeftEnd) {
    SceneObject& bar = engine.create_object("Bar");
    SceneObject& fg = engine.create_object("Foreground", &bar);
    Image& image = bar.add<Image>();
    health_bar_controller& control = bar.add<health_bar_controller>();
    control.fg_object = &fg;
    // No frame has run yet, so the controller must already have found the image on its own object.
    // That is why the image is added before it.
    EXPECT_EQ(control.fg_image_bar.get(), &image);
    struct Case {
        int health;
        float x;
    };
    // The scale is health / 100 held between 0 and 1. Scaling alone would shrink the bar from both
    // ends, so it is also moved left: at 50 the scale is 0.5 and the shift -0.75. With a
    // half-width of 1.5, the left end stays at -0.75 - 0.75 = -1.5, the same place as at full
    // health.
    for (const Case& c :
         std::vector<Case>{{150, 1.0f}, {100, 1.0f}, {50, 0.5f}, {0, 0.0f}, {-5, 0.0f}}) {
        control.change_health(c.health);
        EXPECT_FLOAT_EQ(fg.transform().local_scale().x, c.x) << c.health;
        EXPECT_FLOAT_EQ(fg.transform().local_scale().y, 1.0f);
        EXPECT_FLOAT_EQ(fg.transform().local_position().x, -1.5f * (1.0f - c.x)) << c.health;
    }
}

} // namespace
} // namespace th::testing
