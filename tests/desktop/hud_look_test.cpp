// The game's HUD and panels drawn for real through SDL's offscreen driver: the touch controls only
// for touch, the crosshair thin and red over an enemy, and the device the player last used
// telling which; a panel over a panel hides it; the level selection's page read-out; Escape going
// back in the menus; the cursor freed by a pause resting on no button. Skipped where no OpenGL
// window can be made.
#include "desktop_fixture.h"

#include "app/desktop_keys.h"
#include "app/scene_registry.h"
#include "level/game_manager.h"
#include "localisation/language_changer_manager.h"
#include "menus/saved_keys.h"
#include "platform/app/camera.h"
#include "platform/backends/desktop/desktop_backend.h"
#include "platform/backends/desktop/screenshot.h"
#include "platform/kit/character_damage.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text_direction.h"
#include "platform/ui/text_label.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>

namespace th::testing {
namespace {

// A fixed, small window keeps the pixel sums below simple: interface coordinates count up from the
// bottom left and a capture's rows count down from the top, so y 0 is row 359 and y 359 is row 0.
constexpr int width = 640;
constexpr int height = 360;

// Holds the window the tests draw in. A test calls open, which gives false when no window can be
// made, then puts events in SDL's own queue and steps frames; an event or a change to the scene
// shows after the next frame. Since pixel draws a frame itself, reading the picture also moves the
// game on.
class HudLookTest : public DesktopTest {
  protected:
    // The driver is chosen before any window is opened, because SDL reads the variable when its
    // video starts. The saved keys and the level number are also written here, ahead of any scene
    // that might read them.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        register_game_scenes(engine);
        keys::TutFirstLevel.mark();
        keys::TutSecondLevel.mark();
        keys::AutoShoot.write(0);
        GameManager::level_no = 1;
    }
    void TearDown() override { window.reset(); }
    /// Opens the window on a started level (or, with `level` false, with no scene yet).
    bool open(bool touch = false, bool level = true) {
        DesktopOptions o;
        o.width = width;
        o.height = height;
        o.sound = false;
        o.open_links = false;
        o.vsync = false;
        o.touch = touch;
        o.controls = game_control_paths();
        std::string error;
        window = DesktopBackend::open(engine, o, error);
        if (!window) return false;
        if (!level) return true;
        engine.start_scene("1");
        frames(2);
        // The two frames before let the scene come up. A start button that is missing or does not
        // take the click makes open fail just as a missing window does.
        SceneObject* start = engine.find_path("HudCanvas/start_panel/StartButton");
        if (!start || !start->get<Button>()->click()) return false;
        frames(90); // the level's black cover lifts as play begins
        return true;
    }
    void frames(int n) {
        // Each frame is a fixed sixtieth of a second, so the waits in the tests are lengths of
        // game time whatever the machine's speed: 90 frames are a second and a half.
        for (int i = 0; i < n; ++i)
            window->frame(1.0f / 60.0f);
    }
    // SDL answers 1 for an event put in the queue, 0 for one filtered out and a negative number
    // for an error. A failed assertion leaves this helper, not the test that called it.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void key(SDL_Scancode code) {
        // Press and release are queued together with no frame between them, so this is a tap and
        // the key is not left held for the frames that follow.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    }
    void finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 3;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    /// The frame just drawn, and its pixel at (x, y) from the bottom left.
    glm::ivec4 pixel(glm::vec2 at) {
        // This frame takes in the queued events and any change just made to the scene; without it
        // the capture would still hold the picture from before.
        frames(1);
        const auto shot = window->capture();
        if (const char* dump = std::getenv("TH_RENDER_TEST_DUMP")) {
            std::string error;
            Screenshot::write_png(*shot, std::string(dump) + "/hud_look.png", error);
        }
        return glm::ivec4(shot->pixel(static_cast<int>(at.x), height - 1 - static_cast<int>(at.y)));
    }
    glm::vec2 centre_of(const char* path) {
        SceneObject* o = engine.find_path(path);
        // A wrong or inactive path is recorded as a failure here, yet the test goes on: a missing
        // object gives the origin instead of a null being followed.
        EXPECT_TRUE(o && o->active_in_hierarchy()) << path;
        return o ? o->get<UiRect>()->screen_rect().centre() : glm::vec2(0.0f);
    }
    static int difference(glm::ivec4 a, glm::ivec4 b) {
        // The largest change in any one colour channel, with alpha left out: (10, 20, 30) against
        // (12, 50, 29) gives 30.
        const glm::ivec4 d = glm::abs(a - b);
        return std::max({d.r, d.g, d.b});
    }

    std::unique_ptr<DesktopBackend> window;
};

TEST_F(HudLookTest, TouchControlsAreDrawnOnlyForTouchAndStayInTheScene) {
    if (!open()) GTEST_SKIP() << "no OpenGL window here";
    const char* fire = "HudCanvas/GamePlayCanvas/FireButton";
    const glm::vec2 at = centre_of(fire);
    key(SDL_SCANCODE_W);
    const glm::ivec4 with_keys = pixel(at);
    EXPECT_EQ(window->input_device(), InputDevice::mouse_keys);
    SceneObject* button = engine.find_path(fire);
    // Taking the button out of the scene gives a picture that surely lacks it, against which both
    // layouts are measured. The small tolerance leaves room for what changes in the world behind,
    // as each reading moves the game on a frame.
    button->set_active(false);
    const glm::ivec4 without_button = pixel(at);
    button->set_active(true);
    EXPECT_LE(difference(with_keys, without_button), 6)
        << "with the keys the fire button is not drawn";
    EXPECT_TRUE(engine.find_path(fire)->active_in_hierarchy()) << "but it is still in the scene";

    // A finger lands on the left of the screen and lifts again: the phone's layout comes back.
    finger(SDL_FINGERDOWN, 0.1f, 0.5f);
    // The frame between touch and lift lets the window see the finger down first; the lift is then
    // taken in by the frame that pixel draws.
    frames(1);
    finger(SDL_FINGERUP, 0.1f, 0.5f);
    const glm::ivec4 with_touch = pixel(at);
    EXPECT_EQ(window->input_device(), InputDevice::touch);
    EXPECT_GT(difference(with_touch, without_button), 20) << "by touch the fire button is drawn";

    key(SDL_SCANCODE_W);
    EXPECT_LE(difference(pixel(at), without_button), 6) << "a key takes it away again";
}

TEST_F(HudLookTest, TheDeviceFollowsWhatWasLastUsedUnlessThePhoneLayoutIsAskedFor) {
    if (!open()) GTEST_SKIP() << "no OpenGL window here";
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    push(pad);
    pad.type = SDL_CONTROLLERBUTTONUP;
    push(pad);
    frames(1);
    EXPECT_EQ(window->input_device(), InputDevice::controller);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    push(wheel);
    frames(1);
    EXPECT_EQ(window->input_device(), InputDevice::mouse_keys);
    finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    frames(1);
    EXPECT_EQ(window->input_device(), InputDevice::touch);
    EXPECT_FALSE(window->mouse_look()) << "by touch the mouse never holds the view";
    finger(SDL_FINGERUP, 0.5f, 0.5f);
    frames(1);

    // The old window goes before the second opens, this time with the touch option. As one window
    // could be made already, a failure to open is now an error and not a reason to skip.
    window.reset();
    ASSERT_TRUE(open(true));
    const glm::vec2 at = centre_of("HudCanvas/GamePlayCanvas/FireButton");
    const glm::ivec4 held_touch = pixel(at);
    key(SDL_SCANCODE_W);
    frames(1);
    EXPECT_EQ(window->input_device(), InputDevice::touch)
        << "the phone's layout stays whatever is used";
    EXPECT_LE(difference(pixel(at), held_touch), 6);
}

TEST_F(HudLookTest, TheCrosshairIsThinAndTurnsRedOverAnEnemy) {
    if (!open()) GTEST_SKIP() << "no OpenGL window here";
    key(SDL_SCANCODE_W);
    frames(1);
    const glm::vec2 mid = centre_of("HudCanvas/GamePlayCanvas/Crosshair");
    const Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    // The pixels of the crosshair's right arm, a few pixels out from the middle.
    const auto arm = [&](const std::function<bool(glm::ivec4)>& wanted) {
        frames(1);
        const auto shot = window->capture();
        int found = 0;
        // Looks at 7 by 5 pixels, starting two to the right of the middle, so a thin arm is met
        // even if it lies a pixel or two above or below the computed centre.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = 2; dx <= 8; ++dx) {
                const int x = static_cast<int>(mid.x) + dx,
                          y = height - 1 - (static_cast<int>(mid.y) + dy);
                if (wanted(glm::ivec4(shot->pixel(x, y)))) ++found;
            }
        return found;
    };
    // White means bright and nearly grey: (200, 205, 198) has its lowest channel over 140 and a
    // spread of 7, so it counts, while (200, 205, 150) with a spread of 55 does not.
    const auto white = [](glm::ivec4 p) {
        return std::min({p.r, p.g, p.b}) > 140 &&
               std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 12;
    };
    const auto red = [](glm::ivec4 p) { return p.r > 140 && p.g < 60 && p.b < 60; };
    // Every soldier far out of the way: the crosshair over the yard.
    std::vector<CharacterDamage*> soldiers = engine.find_objects_of_type<CharacterDamage>();
    ASSERT_FALSE(soldiers.empty());
    for (CharacterDamage* d : soldiers)
        d->transform().set_position({400, 0, 400});
    EXPECT_GE(arm(white), 2) << "white over nothing";
    EXPECT_EQ(arm(red), 0);

    // One soldier right in front of the view.
    const glm::vec3 eye = cam->transform().position();
    glm::vec3 ahead = eye + cam->transform().forward() * 6.0f;
    // His origin is set below the eye, so with a level view the middle of the screen meets him 1.2
    // above it.
    ahead.y = eye.y - 1.2f;
    soldiers[0]->transform().set_position(ahead);
    EXPECT_GE(arm(red), 2) << "red over an enemy";
    EXPECT_EQ(arm(white), 0);
}

TEST_F(HudLookTest, APanelOverAnotherHidesItAndOneOverTheLevelDimsIt) {
    if (!open()) GTEST_SKIP() << "no OpenGL window here";
    SceneObject* fail = engine.find_path("HudCanvas/level_fail_panel");
    SceneObject* not_enough = engine.find_path("HudCanvas/not_enough_panel");
    ASSERT_TRUE(fail && not_enough);
    // The left end of the failed panel's restart button, where the panel over it has nothing.
    const ScreenRect restart =
        engine.find_path("HudCanvas/level_fail_panel/RestartButton")->get<UiRect>()->screen_rect();
    const glm::vec2 at(restart.min.x + 6.0f, restart.centre().y);
    const glm::ivec4 world = pixel(at);
    fail->set_active(true);
    const glm::ivec4 failed = pixel(at);
    EXPECT_GT(difference(failed, world), 10) << "the failed panel is seen over the level";
    EXPECT_GT(std::max({failed.r, failed.g, failed.b}), 12) << "which it dims, not hides";
    not_enough->set_active(true);
    const glm::ivec4 both = pixel(at);
    EXPECT_LE(std::max({both.r, both.g, both.b}), 3) << "the panel over it hides it altogether";
    // Unless its backdrop is a shade meant to be seen through: then it darkens what it covers.
    Image* backdrop = not_enough->get<Image>();
    ASSERT_TRUE(backdrop);
    // With the flag set, the brightness has to fall between the two cases already seen: over 3,
    // the limit for a hidden panel, and under that of the failed panel alone.
    backdrop->see_through = true;
    const glm::ivec4 shaded = pixel(at);
    EXPECT_GT(std::max({shaded.r, shaded.g, shaded.b}), 3)
        << "a shade lets the panel under it show";
    EXPECT_LT(std::max({shaded.r, shaded.g, shaded.b}), std::max({failed.r, failed.g, failed.b}));
    backdrop->see_through = false;
    not_enough->set_active(false);
    EXPECT_LE(difference(pixel(at), failed), 3);
}

TEST_F(HudLookTest, TheLoadingScreenHidesTheFailedPanelFromItsFirstFrame) {
    if (!open()) GTEST_SKIP() << "no OpenGL window here";
    SceneObject* fail = engine.find_path("HudCanvas/level_fail_panel");
    SceneObject* loading = engine.find_path("HudCanvas/Loading");
    ASSERT_TRUE(fail && loading);
    fail->set_active(true);
    frames(2);
    // The left end of the home button, where the loading screen draws nothing of its own.
    const ScreenRect home =
        engine.find_path("HudCanvas/level_fail_panel/HomeButton")->get<UiRect>()->screen_rect();
    const glm::vec2 at(home.min.x + 6.0f, home.centre().y);
    loading->set_active(true); // as RESTART shows it
    const glm::vec4 c = loading->get<RawImage>()->colour;
    // The colour's parts run from 0 to 1 and the picture's from 0 to 255, so 0.2 becomes 51. The
    // single frame drawn by pixel must already match; a slow fade would fail here.
    const glm::ivec4 backdrop(glm::round(glm::vec3(c) * 255.0f), 255);
    EXPECT_LE(difference(pixel(at), backdrop), 3)
        << "the failed panel shows through the loading screen";
}

TEST_F(HudLookTest, TheWindowFollowsTheSavedFullScreenAndVsyncAtOnce) {
    if (!open(false, false)) GTEST_SKIP() << "no OpenGL window here";
    frames(1);
    EXPECT_FALSE(window->fullscreen());
    Prefs::set_int("fullscreen", 1);
    frames(1);
    EXPECT_TRUE(window->fullscreen()) << "the window fills the screen";
    Prefs::set_int("fullscreen", 0);
    frames(1);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(window->swap_interval(), 0) << "opened without vsync";
    Prefs::set_int("vsync", 1);
    frames(1);
    // Compared with not zero, as SDL also has a swap interval of -1, for adaptive vsync, which
    // waits as well.
    EXPECT_NE(window->swap_interval(), 0) << "frames wait for the screen";
    Prefs::set_int("vsync", 0);
    frames(1);
    EXPECT_EQ(window->swap_interval(), 0);
}

TEST_F(HudLookTest, TheLevelSelectionShowsItsPage) {
    if (!open(false, false)) GTEST_SKIP() << "no OpenGL window here";
    keys::levels_unlocked.write(12);
    engine.start_scene("main_menu");
    frames(2);
    for (const char* p : {"MenuCanvas/MainMenu", "MenuCanvas/Languages"})
        if (SceneObject* o = engine.find_path(p)) o->set_active(false);
    SceneObject* selection = engine.find_path("MenuCanvas/LevelSelection");
    ASSERT_TRUE(selection);
    selection->set_active(true);
    frames(30); // past the panel's fade as it opens
    SceneObject* label = engine.find_path("MenuCanvas/LevelSelection/PageLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->get<TextLabel>()->text, "2 / 5") << "level 12 is on the second page of five";
    // Taken while the label is active and used again after it is hidden, so both counts look at
    // the same place.
    const ScreenRect r = label->get<UiRect>()->screen_rect();
    const auto lit = [&] {
        frames(1);
        const auto shot = window->capture();
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
                if (std::min({shot->pixel(x, height - 1 - y).r, shot->pixel(x, height - 1 - y).g}) >
                    180)
                    ++n;
        return n;
    };
    EXPECT_GT(lit(), 20) << "the read-out is drawn";
    engine.find_path("MenuCanvas/LevelSelection/NextButton")->get<Button>()->click();
    frames(1);
    EXPECT_EQ(label->get<TextLabel>()->text, "3 / 5");
    label->set_active(false);
    EXPECT_EQ(lit(), 0) << "and nothing else lights its place";
}

TEST_F(HudLookTest, AMirroredArrowsShadowFollowsItsArrow) {
    if (!open(false, false)) GTEST_SKIP() << "no OpenGL window here";
    keys::language_selected.write(Language_Changer_Manager::arabic_language_number);
    engine.start_scene("main_menu");
    frames(2);
    ASSERT_TRUE(TextDirection::right_to_left());
    for (const char* p : {"MenuCanvas/MainMenu", "MenuCanvas/Languages"})
        if (SceneObject* o = engine.find_path(p)) o->set_active(false);
    engine.find_path("MenuCanvas/LevelSelection")->set_active(true);
    frames(40);
    SceneObject* caption = engine.find_path("MenuCanvas/LevelSelection/PrevButton/Text");
    ASSERT_TRUE(caption);
    const ScreenRect r = caption->get<UiRect>()->screen_rect();
    const int pixels = static_cast<int>(std::lround(caption->get<TextLabel>()->font_size *
                                                    caption->get<UiRect>()->frame().scale.y));
    // The shadow's offset is an eighteenth of the letter height, at least one pixel: 36 gives 2,
    // and 5 would round to 0 and is raised to 1.
    const int off = std::max(1, static_cast<int>(std::round(pixels / 18.0f)));
    frames(1);
    const auto shot = window->capture();
    const auto luma = [&](int x, int y) {
        const auto p = shot->pixel(x, height - 1 - y);
        return 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
    };
    // The plate's own shade, away from the glyph: its corner.
    const float plate = luma(static_cast<int>(r.min.x) + 3, static_cast<int>(r.max.y) - 3);
    int under_arrow = 0, lit = 0;
    // The range stops short at the top and starts late at the left by the offset, because each
    // pixel is paired with the one up and to its left, which must stay inside the rectangle.
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y) - off; ++y)
        for (int x = static_cast<int>(r.min.x) + off; x < static_cast<int>(r.max.x); ++x) {
            if (luma(x, y) >= 180.0f) ++lit;
            // The shadow shows down and to the right of the arrow's own pixels (a mirrored
            // arrow's shadow pointing the other way shows a good deal less of it there).
            if (luma(x, y) < plate * 0.7f && luma(x - off, y + off) >= 180.0f) ++under_arrow;
        }
    // The direction is shared by the whole program, so it is set back before the assertion below
    // can end the test and leave later ones right to left.
    TextDirection::set_right_to_left(false);
    ASSERT_GT(lit, 20) << "the arrow is drawn";
    EXPECT_GT(under_arrow * 2, lit) << under_arrow << " shadow pixels for " << lit << " lit";
}

TEST_F(HudLookTest, EscapeGoesBackInTheMenusAndAPauseFreesTheCursorOffEveryButton) {
    if (!open(false, false)) GTEST_SKIP() << "no OpenGL window here";
    engine.start_scene("main_menu");
    frames(2);
    for (const char* p : {"MenuCanvas/MainMenu", "MenuCanvas/Languages"})
        if (SceneObject* o = engine.find_path(p)) o->set_active(false);
    engine.find_path("MenuCanvas/Settings")->set_active(true);
    frames(1);
    key(SDL_SCANCODE_ESCAPE);
    frames(2);
    EXPECT_FALSE(engine.find_path("MenuCanvas/Settings")->active_in_hierarchy())
        << "Escape leaves the settings";
    EXPECT_TRUE(engine.find_path("MenuCanvas/MainMenu")->active_in_hierarchy())
        << "back to the main menu";

    engine.start_scene("1");
    frames(2);
    ASSERT_TRUE(engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click());
    frames(3);
    // Has to hold before the pause, or finding the mouse free afterwards would prove nothing.
    ASSERT_TRUE(window->mouse_look());
    key(SDL_SCANCODE_ESCAPE);
    frames(3);
    ASSERT_TRUE(engine.find_path("HudCanvas/pause_panel")->active_in_hierarchy());
    EXPECT_FALSE(window->mouse_look());
    const std::vector<UiNode> nodes = UiLayout::lay_out();
    // The thing hit may be a caption or picture inside a button, so its parents are searched up to
    // the root as well. With nothing under the cursor the loop does not run at all.
    for (SceneObject* o = UiLayout::hit(nodes, Input::mouse_position()); o; o = o->parent())
        EXPECT_FALSE(o->get<Button>()) << "the cursor rests on " << o->name();
}

TEST_F(HudLookTest, ZoomingInDrawsTheScopeBlackRoundItsCircle) {
    if (!open()) GTEST_SKIP() << "no OpenGL window here";
    key(SDL_SCANCODE_W);
    frames(2);
    const glm::vec2 corner(12.0f, 12.0f), inside(width / 2.0f + 60.0f, height / 2.0f + 40.0f);
    EXPECT_GT(std::max({pixel(corner).r, pixel(corner).g, pixel(corner).b}), 30)
        << "the yard in the corner";
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    push(e);
    frames(40);
    const glm::ivec4 dark = pixel(corner);
    EXPECT_LE(std::max({dark.r, dark.g, dark.b}), 2) << "black round the scope";
    const glm::ivec4 seen = pixel(inside);
    EXPECT_GT(std::max({seen.r, seen.g, seen.b}), 30) << "the yard through it";
    // Words painted in the world, where the mask is, stay behind it.
    const Transform& eye = Camera::main()->transform();
    // Half the height of the view at three units ahead, which spans 180 pixels of the window; with
    // a field of 60 degrees it is 1.73. The field is read while zoomed in, to match the view then
    // drawn.
    const float reach = 3.0f,
                half = std::tan(glm::radians(Camera::main()->field_of_view) * 0.5f) * reach;
    const glm::vec2 band(30.0f, height / 2.0f);
    SceneObject& sign = engine.create_object("PaintedWords");
    // The pixel offset becomes a distance by that scale: (30 - 320) / 180 is -1.61 half heights,
    // so the words stand to the left, just where the band pixel looks.
    sign.transform().set_position(eye.position() + eye.forward() * reach +
                                  eye.right() * ((band.x - width / 2.0f) / (height / 2.0f) * half));
    sign.transform().set_rotation(Transform::look_rotation(-eye.forward()));
    auto& words = sign.add<TextMesh>();
    // Solid blocks leave no gaps between strokes, so the pixel read would be white if the words
    // were drawn over the mask.
    words.text = "\u2588\u2588\u2588";
    words.character_size = half * 0.4f;
    words.colour = {1, 1, 1, 1};
    const glm::ivec4 masked = pixel(band);
    EXPECT_LE(std::max({masked.r, masked.g, masked.b}), 2) << "the world's words under the mask";
    engine.destroy(sign);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    frames(40);
    EXPECT_GT(std::max({pixel(corner).r, pixel(corner).g, pixel(corner).b}), 30)
        << "and gone when let go";
}

} // namespace
} // namespace th::testing
