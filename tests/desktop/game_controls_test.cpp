// The game's desktop controls name real HUD elements, and work them: Escape pauses and resumes,
// the right button zooms through the radial slider, H takes a medic kit.
#include "desktop_fixture.h"

#include "app/desktop_keys.h"
#include "level/game_manager.h"
#include "level/in_game_gui.h"
#include "menus/saved_keys.h"
#include "platform/app/camera.h"
#include "platform/backends/desktop/sdl_input.h"
#include "platform/input/key_bindings.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/weapon_zoom.h"
#include "scenes/gameplay_scene.h"

namespace th::testing {
namespace {

// Starts the real gameplay scene and works it through the game's own control paths, so a renamed
// HUD element or a broken wire shows up here. Actions enter in two ways: straight into the
// controls, or as SDL key events that pass through the player's key bindings first. Either way a
// frame must run before the result can be read from the time scale, the camera, the player or the
// input state. Bindings and the listening flag are shared state that the key tests change as they
// go.
class GameControlsTest : public DesktopTest {
  protected:
    GameControlsTest() {
        keys::TutFirstLevel.mark();
        keys::TutSecondLevel.mark();
        // The scene is registered before it is started by name, and the level number is set first
        // so that it is in place when the scene starts.
        register_gameplay_scene(engine);
        GameManager::level_no = 3;
        engine.start_scene("1");
        backend.frame();
        // The start button is clicked directly, not through the controls under test; the frames
        // after it let the game get going.
        engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click();
        backend.frames(5);
    }
    // Press and release each get their own frame. Without the release, the next tap of the same
    // action would count as still held and do nothing.
    void tap(DesktopAction a) {
        controls.press(a);
        backend.frame();
        controls.release(a);
        backend.frame();
    }
    // A test may end while paused, with the time scale at 0.
    ~GameControlsTest() override { engine.set_time_scale(1.0f); }
    DesktopControls controls{engine, game_control_paths()};
};

TEST_F(GameControlsTest, EveryControlNamesAnElementOfTheHud) {
    const ControlPaths paths = game_control_paths();
    // The action's number is its index in the table. Every path in a list is checked, fallbacks
    // included, since a wrong one would otherwise go unnoticed until the earlier ones are hidden.
    for (int a = 0; a < desktop_action_count; ++a) {
        ASSERT_FALSE(paths.paths[static_cast<size_t>(a)].empty()) << "action " << a;
        for (const std::string& path : paths.paths[static_cast<size_t>(a)])
            EXPECT_TRUE(engine.find_path(path)) << path;
    }
}

TEST_F(GameControlsTest, EscapePausesAndResumes) {
    ASSERT_GT(engine.time_scale(), 0.0f);
    tap(DesktopAction::pause);
    EXPECT_EQ(engine.time_scale(), 0.0f);
    EXPECT_TRUE(engine.find_path("HudCanvas/pause_panel")->active_in_hierarchy());
    // Frames still run at time scale 0, which is what lets the second tap get through and undo the
    // first.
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
    // A smaller field of view is a closer view. The starting value is kept because the release has
    // to bring back that very value.
    EXPECT_LT(camera->field_of_view, normal - 10.0f);
    EXPECT_GT(engine.find_object_of_type<WeaponZoom>()->zoom(), 0.99f);
    controls.release(DesktopAction::zoom);
    backend.frame();
    EXPECT_FLOAT_EQ(camera->field_of_view, normal);
}

TEST_F(GameControlsTest, HTakesAMedicKitWhenHurt) {
    FPSPlayer* player = engine.find_object_of_type<FPSPlayer>();
    ASSERT_TRUE(player);
    // The player is hurt first so that there is health to win back; the check is only that it
    // rises, not by how much.
    player->ApplyDamage(50.0f);
    const float hurt = player->hitPoints;
    tap(DesktopAction::medic);
    EXPECT_GT(player->hitPoints, hurt);
}

/// The keyboard as the window sees it: keys by their place, through the player's bindings.
class BoundKeysTest : public GameControlsTest {
  protected:
    // Only the event type and the scancode are filled in, so a key is known by its place on the
    // keyboard and not by the letter it prints.
    void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        input.handle(e);
    }
    void tap_key(SDL_Scancode code) {
        key(code, true);
        backend.frame();
        key(code, false);
        backend.frame();
    }
    /// Whether a tap of the key at `code` takes a medic kit from a hurt player.
    bool heals(SDL_Scancode code) {
        // Kits are topped up on each call, so a false answer means the key did nothing and not
        // that the supply ran out. The GUI is then told to read the new count.
        keys::medic_pack_count.write(5);
        engine.find_object_of_type<InGameGUI>()->refresh_values();
        FPSPlayer* player = engine.find_object_of_type<FPSPlayer>();
        // Asks for just the damage that leads to 50 points: 25 when the player has 75. This gives
        // each call the same start, even after an earlier one healed.
        player->ApplyDamage(player->hitPoints - 50.0f);
        backend.frame();
        const float hurt = player->hitPoints;
        tap_key(code);
        return player->hitPoints > hurt;
    }
    // The controls are a member of the base class, so they exist before this is built from them
    // and are destroyed after it.
    SdlInput input{controls};
};

TEST_F(BoundKeysTest, AReboundKeyWorksItsActionAndTheOldKeyNoLonger) {
    // By default H takes a medic kit and M does nothing.
    EXPECT_FALSE(heals(SDL_SCANCODE_M));
    EXPECT_TRUE(heals(SDL_SCANCODE_H));
    ASSERT_EQ(KeyBindings::bind(KeyAction::medic, Key::m).refusal, KeyBindings::Refusal::none);
    EXPECT_TRUE(heals(SDL_SCANCODE_M));
    EXPECT_FALSE(heals(SDL_SCANCODE_H));
}

TEST_F(BoundKeysTest, TheKitHearsAReboundKeyAsTheKeyItReads) {
    ASSERT_EQ(KeyBindings::bind(KeyAction::jump, Key::j).refusal, KeyBindings::Refusal::none);
    ASSERT_EQ(KeyBindings::bind(KeyAction::forward, Key::up).refusal, KeyBindings::Refusal::none);
    // A row gives the key pressed, the key looked for in the input state and whether it should be
    // held. The kit reads fixed keys, so J bound to jump has to arrive as space. The up arrow has
    // two rows: it must be heard as W and must not be heard as itself.
    const struct {
        SDL_Scancode pressed;
        Key heard;
        bool held;
    } cases[] = {
        {SDL_SCANCODE_J, Key::space, true},      // jump, on its new key
        {SDL_SCANCODE_SPACE, Key::space, false}, // its old key does nothing now
        {SDL_SCANCODE_UP, Key::w, true},         // forward on the arrow
        {SDL_SCANCODE_UP, Key::up, false},       // which no longer walks as an arrow
        {SDL_SCANCODE_W, Key::w, false},
        {SDL_SCANCODE_DOWN, Key::down, true}, // an arrow no action is on walks as it did
        {SDL_SCANCODE_R, Key::r, true},       // an action left alone keeps its key
    };
    for (const auto& c : cases) {
        key(c.pressed, true);
        backend.frame();
        EXPECT_EQ(Input::key_held(c.heard), c.held)
            << SDL_GetScancodeName(c.pressed) << " as " << key_name(c.heard);
        // Each key is let go before the next row, so no row can pass or fail on a key left over
        // from the one before.
        key(c.pressed, false);
        backend.frame();
        EXPECT_FALSE(Input::key_held(c.heard)) << SDL_GetScancodeName(c.pressed);
    }
}

TEST_F(BoundKeysTest, AKeyLetGoEndsWhatItStartedEvenWhenItsBindingChangedMeanwhile) {
    key(SDL_SCANCODE_SPACE, true);
    backend.frame();
    ASSERT_TRUE(Input::key_held(Key::space));
    ASSERT_EQ(KeyBindings::bind(KeyAction::jump, Key::j).refusal, KeyBindings::Refusal::none);
    // Space is bound to nothing by now. Looking up the release in the current bindings would miss
    // it and leave the jump key held for good, so the release must follow what the press started.
    key(SDL_SCANCODE_SPACE, false);
    backend.frame();
    EXPECT_FALSE(Input::key_held(Key::space));
}

TEST_F(BoundKeysTest, WhileTheSettingsListenKeysArriveAsTheyAreAndEscapeDoesNotPause) {
    // While listening, the bindings are bypassed: both keys below arrive as themselves and start
    // no action, so neither a kit is taken nor the game paused.
    KeyBindings::set_listening(true);
    key(SDL_SCANCODE_H, true);
    key(SDL_SCANCODE_ESCAPE, true);
    backend.frame();
    EXPECT_TRUE(Input::key_held(Key::h));
    EXPECT_TRUE(Input::key_held(Key::escape));
    EXPECT_GT(engine.time_scale(), 0.0f);
    EXPECT_FALSE(controls.held(DesktopAction::medic));
    // The keys go up while listening is still on, so they end in the same mode in which they
    // began.
    key(SDL_SCANCODE_H, false);
    key(SDL_SCANCODE_ESCAPE, false);
    KeyBindings::set_listening(false);
    backend.frame();
    // The same key pauses again once listening is off, which shows that the mode leaves nothing
    // behind.
    tap_key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(engine.time_scale(), 0.0f);
}

} // namespace
} // namespace th::testing
