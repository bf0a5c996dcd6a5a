// The game played in the window with the mouse and the keys, as SDL reports them: from the
// consent dialog through the menus into the first level, clicking every button; then the fight,
// aimed by moving the mouse and fired with its left button, to the level won; and Escape pausing
// and resuming on the way. Runs through SDL's offscreen driver; skipped where no OpenGL window can
// be made.
#include "desktop_fixture.h"

#include "app/desktop_keys.h"
#include "app/scene_registry.h"
#include "menus/saved_keys.h"
#include "platform/app/camera.h"
#include "platform/backends/desktop/desktop_backend.h"
#include "platform/backends/desktop/sdl_input.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/ui/ui_rect.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

namespace th::testing {
namespace {

// Window size asked for in SetUp. click() also uses the height to turn UI positions into mouse
// positions, so its aim holds while the window keeps this size.
constexpr int width = 640;
constexpr int height = 360;

class PlayTest : public DesktopTest {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        register_game_scenes(engine);
        DesktopOptions o;
        o.width = width;
        o.height = height;
        o.sound = false;
        o.open_links = false;
        o.vsync = false;
        o.controls = game_control_paths();
        std::string error;
        window = DesktopBackend::open(engine, o, error);
        // A skip here returns from SetUp and GoogleTest then leaves out the test body, so the
        // tests use `window` without checking it. TearDown still runs, and resetting an empty
        // pointer does nothing.
        if (!window) GTEST_SKIP() << "no OpenGL window here: " << error;
    }
    void TearDown() override { window.reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            window->frame(1.0f / 60.0f);
    }
    // Asks `done` before each frame and once more at the end, so the last frame's result counts
    // too. A `done` that came true is therefore called a second time and must bear that. The limit
    // is in frames of 1/60 second: 60 * 20 gives up after twenty seconds of game time.
    bool frames_until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            window->frame(1.0f / 60.0f);
        return done();
    }
    // The event waits in SDL's queue until a later frame handles it, so callers run a frame before
    // looking for its effect. A failed assertion leaves this helper alone; the test that called it
    // carries on.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    /// Moves the mouse onto the middle of the element at `path` and clicks its left button.
    void click(const std::string& path) {
        SceneObject* o = engine.find_path(path);
        ASSERT_TRUE(o) << path;
        ASSERT_TRUE(o->active_in_hierarchy()) << path;
        const glm::vec2 at = o->get<UiRect>()->screen_rect().centre();
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Sint32>(at.x);
        // UI rectangles count y from the bottom of the screen and SDL from the top, so a centre at
        // y 90 in a window 360 high is clicked at 270.
        e.motion.y = static_cast<Sint32>(static_cast<float>(height) - at.y);
        push(e);
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = e.motion.x;
        down.button.y = e.motion.y;
        push(down);
        // The press gets a frame of its own, so that press and release are not handled together in
        // one frame.
        frames(1);
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        push(up);
        frames(2);
    }
    void key(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        push(e);
        frames(1);
        e.type = SDL_KEYUP;
        push(e);
        frames(1);
    }
    // Queues the press or release without running a frame, so the caller's next frame is the one
    // that sees it. Between the two calls the button counts as held.
    void mouse_button(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        push(e);
    }
    /// Moves the mouse (in mouse look) so the view turns onto `point`.
    void aim_with_mouse(const glm::vec3& point) {
        const Camera* cam = Camera::main();
        const FPSRigidBodyWalker* walker = engine.find_object_of_type<FPSRigidBodyWalker>();
        if (!cam || !walker) return;
        const glm::vec3 eye = cam->transform().position();
        const glm::vec3 to = point - eye;
        const glm::vec3 f = cam->transform().forward();
        // Headings are measured from +z towards +x. Their difference can pass half a turn: a
        // target at 170 degrees seen while facing -170 gives 340, which the remainder below turns
        // into -20, the short way round.
        const float yaw = glm::degrees(std::atan2(to.x, to.z) - std::atan2(f.x, f.z));
        const float wrapped = std::remainder(yaw, 360.0f);
        const float pitch =
            glm::degrees(std::atan2(to.y, glm::length(glm::vec2(to.x, to.z)))) - walker->pitch();
        // Degrees the view turns for one point of mouse movement. Dividing by it undoes the
        // walker's own scaling: at 0.1 degrees a point, a turn of 15 degrees needs 150 points.
        // Rounding to whole points leaves an error of up to half a point.
        const float per_point =
            walker->lookDegreesPerPixel * walker->sensitivity * SdlInput::mouse_look_scale;
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = static_cast<Sint32>(std::lround(wrapped / per_point));
        // Negated because SDL's y grows downwards while the pitch here grows upwards.
        e.motion.yrel = static_cast<Sint32>(std::lround(-pitch / per_point));
        if (e.motion.xrel != 0 || e.motion.yrel != 0) push(e);
    }
    // Measures from the camera and passes over the dead; null once nobody is left alive, which is
    // what makes the fight release the button.
    SceneObject* nearest_enemy() const {
        SceneObject* best = nullptr;
        float best_d = 1e9f;
        const glm::vec3 eye = Camera::main()->transform().position();
        for (CharacterDamage* d : engine.find_objects_of_type<CharacterDamage>()) {
            if (d->dead()) continue;
            const float dist = glm::length(d->transform().position() - eye);
            if (dist < best_d) {
                best_d = dist;
                best = &d->object();
            }
        }
        return best;
    }
    // False both for an element that is switched off, itself or through a parent, and for a path
    // that finds nothing.
    bool active(const char* path) const {
        SceneObject* o = engine.find_path(path);
        return o && o->active_in_hierarchy();
    }

    std::unique_ptr<DesktopBackend> window;
};

TEST_F(PlayTest, FromTheConsentDialogToALevelWonWithTheMouseAndKeys) {
    // Armoured as from the shop, so a slow aim cannot lose the level.
    Prefs::set_float("PlayerArmour", 1000.0f);
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    // No auto-fire: every shot comes from the mouse's button.
    keys::AutoShoot.write(0);
    engine.start_scene(first_scene(engine));
    frames(2);
    click("PreloadCanvas/ConsentDialog/Box/YesButton");
    ASSERT_TRUE(frames_until([&] { return engine.active_scene() == "main_menu"; }, 60 * 20));
    frames(2);
    click("MenuCanvas/Languages/EnglishButton");
    click("MenuCanvas/MainMenu/PlayButton");
    click("MenuCanvas/LevelSelection/Page/Level1/Unlocked");
    ASSERT_TRUE(frames_until([&] { return engine.active_scene() == "1"; }, 60 * 20));
    frames(2);
    EXPECT_FALSE(window->mouse_look()) << "the start panel frees the cursor";
    click("HudCanvas/start_panel/StartButton");
    frames(2);
    EXPECT_TRUE(window->mouse_look()) << "in play the mouse turns the view";

    key(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(active("HudCanvas/pause_panel"));
    // Game time stands still, yet frames go on handling input, which is how the second Escape can
    // resume.
    EXPECT_EQ(engine.time_scale(), 0.0f);
    frames(1);
    EXPECT_FALSE(window->mouse_look()) << "pause frees the cursor";
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(active("HudCanvas/pause_panel"));
    frames(1);
    EXPECT_TRUE(window->mouse_look());

    bool firing = false;
    // The condition does the playing: before each frame it queues the mouse movement and any
    // button change for that frame to handle. The success panel is looked for first, so the extra
    // call after winning queues nothing.
    const bool won = frames_until(
        [&] {
            if (active("HudCanvas/level_success_panel")) return true;
            if (SceneObject* enemy = nearest_enemy()) {
                aim_with_mouse(enemy->transform().position() + glm::vec3(0, 1.2f, 0));
                // Pressed once and then held while enemies remain; `firing` remembers this, so no
                // second press is sent before a release.
                if (!firing) mouse_button(firing = true);
            } else if (firing) {
                mouse_button(firing = false);
            }
            return false;
        },
        60 * 90);
    // The level can end with the button still down, so it is let go here.
    if (firing) mouse_button(false);
    frames(1);
    EXPECT_TRUE(won) << "the level is won by aiming with the mouse and firing with its button";
    EXPECT_FALSE(window->mouse_look()) << "the end-of-level panel frees the cursor";
}

TEST_F(PlayTest, AGameControllerWalksLooksFiresAndPauses) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    keys::AutoShoot.write(0);
    engine.start_scene("1");
    frames(2);
    click("HudCanvas/start_panel/StartButton");
    frames(2);
    const auto axis = [&](SDL_GameControllerAxis a, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = v;
        push(e);
    };
    const auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        push(e);
    };
    SceneObject* player = engine.find_with_tag("Player");
    ASSERT_TRUE(player);
    const glm::vec3 at = player->transform().position();
    const glm::vec3 facing = player->transform().forward();
    // SDL's stick y is negative when pushed up. One event is enough, as the axis keeps its value
    // until the next one.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767); // pushed forward
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 20000); // looking right
    frames(30);
    EXPECT_GT(glm::length(player->transform().position() - at), 1.0f) << "the left stick walks";
    // Between unit vectors 0.99 is the cosine of about 8 degrees, so the view must have turned by
    // more than that.
    EXPECT_LT(glm::dot(player->transform().forward(), facing), 0.99f)
        << "the right stick turns the view";
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    // Lets the centred stick take effect before the resting position is noted.
    frames(2);
    const glm::vec3 stopped = player->transform().position();
    frames(10);
    EXPECT_LT(glm::length(player->transform().position() - stopped), 0.05f)
        << "a centred stick stands still";

    WeaponBehaviorComponent* trigger = player->get<WeaponBehaviorComponent>();
    ASSERT_TRUE(trigger);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frames(2);
    EXPECT_TRUE(trigger->triggerHeld) << "the right trigger holds the fire button";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    frames(2);
    EXPECT_FALSE(trigger->triggerHeld);

    button(SDL_CONTROLLER_BUTTON_START, true);
    frames(1);
    // Released in a later frame, so that the next press counts as a new one.
    button(SDL_CONTROLLER_BUTTON_START, false);
    frames(1);
    EXPECT_TRUE(active("HudCanvas/pause_panel")) << "Start pauses";
    button(SDL_CONTROLLER_BUTTON_START, true);
    frames(1);
    button(SDL_CONTROLLER_BUTTON_START, false);
    frames(1);
    EXPECT_FALSE(active("HudCanvas/pause_panel")) << "and resumes";
}

TEST_F(PlayTest, TheScreenFollowsTheWindowsSize) {
    EXPECT_EQ(Screen::width(), width);
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    ASSERT_TRUE(w);
    SDL_SetWindowSize(w, 500, 300);
    // The new size reaches the backend through frames, so it is checked after they have run.
    frames(2);
    EXPECT_EQ(window->size(), glm::ivec2(500, 300));
    EXPECT_EQ(Screen::width(), 500);
    EXPECT_EQ(Screen::height(), 300);
}

} // namespace
} // namespace th::testing
