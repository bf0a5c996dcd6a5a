// The gameplay scene as shipped: its objects and bindings, and whole levels played headless
// through the kit's own controls and damage.
#include "app/combat_pilot.h"
#include "audio/game_manager1.h"
#include "level/air_strike_jet.h"
#include "level/ammo_readout.h"
#include "level/enemy_wave_system.h"
#include "level/game_manager.h"
#include "level/game_starter.h"
#include "level/in_game_gui.h"
#include "level/make_cross_hair_red.h"
#include "level/store_item_controller.h"
#include "menus/saved_keys.h"
#include "platform/app/camera.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kit/ai.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_bindings.h"
#include "platform/ui/ui_icon.h"
#include "platform/ui/ui_rect.h"
#include "scenes/gameplay_scene.h"
#include "scenes/level_data.h"
#include "scenes/main_menu_scene.h"
#include <fmt/format.h>

#include "app/finger.h"
#include "app/scene_registry.h"
#include "platform/input/input.h"
#include "platform/input/key_bindings.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/pref_test_dir.h"
#include "refused_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <set>

namespace th {
namespace {

/// Every pair of shown buttons and worded labels under `root` whose rectangles overlap or come
/// within `gap` pixels of each other (a control and what lies inside it aside), as "A / B".
std::vector<std::string> crowded(SceneObject& root, float gap = 8.0f) {
    std::vector<SceneObject*> parts;
    // Held in a std::function because the walk calls itself, which a plain lambda kept in auto
    // cannot do by name.
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        // A hidden object ends the walk there, so nothing beneath it is measured either.
        if (!o.active_in_hierarchy()) return;
        const TextLabel* t = o.get<TextLabel>();
        // A button counts even without words, but a label only when it has some, since an empty
        // one draws nothing to crowd.
        if (o.get<Button>() || (t && !t->text.empty())) parts.push_back(&o);
        for (const auto& c : o.children())
            walk(*c);
    };
    walk(root);
    // True when one object is the other or lies anywhere above it. A button's own caption overlaps
    // it by design and must not be reported.
    const auto related = [](const SceneObject* a, const SceneObject* b) {
        for (const SceneObject* p = a; p; p = p->parent())
            if (p == b) return true;
        for (const SceneObject* p = b; p; p = p->parent())
            if (p == a) return true;
        return false;
    };
    std::vector<std::string> out;
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) {
            if (related(parts[i], parts[j])) continue;
            // Each button and label collected above is expected to have a UiRect on the same
            // object.
            const ScreenRect a = parts[i]->get<UiRect>()->screen_rect(),
                             b = parts[j]->get<UiRect>()->screen_rect();
            // These are the corners of the overlap. Where the rectangles are apart, hi - lo is
            // negative and its size is the distance between them.
            const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
            // Both axes must be too close. With a gap of 8, one rectangle ending at x = 100 and
            // another starting at 106 give -6, which is crowded if they also meet in y. A start at
            // 108 gives -8 and passes.
            if (hi.x - lo.x > -gap && hi.y - lo.y > -gap)
                out.push_back(parts[i]->name() + " / " + parts[j]->name());
        }
    return out;
}

// Gives each test its own in-memory preferences, engine and headless backend. A test normally
// marks the tutorials it does not want and writes its saved values first, then calls start_level,
// which fills the pointers below, and then runs frames and reads the HUD by path.
class GameplaySceneTest : public ::testing::Test {
  protected:
    GameplaySceneTest() : store(PrefStore::in_memory()), backend(engine) {
        Prefs::install(store.get());
        Random::seed(2024);
        // The time scale is shared by the whole process and a level sets it to 0 while frozen or
        // paused, so a test that ended in a pause would otherwise stop the next one.
        Time::set_scale(1.0f);
        register_gameplay_scene(engine);
    }
    // This body runs before the members are destroyed, so the preferences let go of the store
    // while it still exists.
    ~GameplaySceneTest() override { Prefs::install(nullptr); }

    // Builds the level, looks up its main objects and presses the start button. A test that needs
    // the frozen state before the start must call start_scene itself. Calling this again builds
    // the scene anew and points the members at the new objects.
    void start_level(int level) {
        GameManager::level_no = level;
        engine.start_scene("1");
        backend.frame();
        starter = engine.find_object_of_type<game_starter>();
        waves = engine.find_object_of_type<EnemyWaveSystem>();
        gui = engine.find_object_of_type<InGameGUI>();
        player = engine.find_object_of_type<FPSPlayer>();
        walker = engine.find_object_of_type<FPSRigidBodyWalker>();
        trigger = engine.find_object_of_type<WeaponBehaviorComponent>();
        // A failed ASSERT returns from this method only. The calling test goes on.
        ASSERT_TRUE(starter && waves && gui && player && walker && trigger);
        // The scene starts with the time scale at 0, and this click sets the level going.
        engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click();
    }

    /// Clicks the button at `path`; false when there is none or it did not click.
    bool press(const char* path) {
        SceneObject* o = engine.find_path(path);
        Button* b = o ? o->get<Button>() : nullptr;
        return b && b->click();
    }
    // False if any parent is hidden, and also when the path names nothing. A check that something
    // is hidden therefore does not prove that it exists.
    bool shown(const char* path) const {
        const SceneObject* o = engine.find_path(path);
        return o && o->active_in_hierarchy();
    }
    // Reads the first label on the object or below it, even on a panel that is closed. The
    // placeholder keeps a missing label apart from one with empty text.
    std::string text_at(const char* path) const {
        SceneObject* o = engine.find_path(path);
        const TextLabel* t = o ? o->get_in_children<TextLabel>(true) : nullptr;
        return t ? t->text : "<none>";
    }

    // The order of these three matters: the backend is built on the engine, so the engine comes
    // first, and the store is destroyed last.
    std::unique_ptr<PrefStore> store;
    Engine engine;
    HeadlessBackend backend;
    // These point into the running scene and own nothing. They are null until start_level and go
    // stale when a scene is started again.
    game_starter* starter = nullptr;
    EnemyWaveSystem* waves = nullptr;
    InGameGUI* gui = nullptr;
    FPSPlayer* player = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    WeaponBehaviorComponent* trigger = nullptr;
};

// Opens each screen by hand instead of playing up to it, so the fullest combination of offers can
// be measured in one go.
TEST_F(GameplaySceneTest, NoScreenOfTheLevelCrowdsItsControlsOrTexts) {
    start_level(1);
    backend.frames(2);
    // The first path of a case is the root that gets searched, so it must hold whatever is to be
    // measured. The paths after it are only switched on.
    const struct {
        const char* screen;
        std::vector<const char*> shown;
    } cases[] = {
        {"the tutorial's hint with GO!",
         {"HudCanvas/GamePlayCanvas/TutorialMian",
          "HudCanvas/GamePlayCanvas/TutorialMian/TutFirstLevel", "HudCanvas/GoCall"}},
        {"the complete panel with every offer",
         {"HudCanvas/level_success_panel", "HudCanvas/level_success_panel/share_us_panel",
          "HudCanvas/level_success_panel/DoubleCoinsButton",
          "HudCanvas/level_success_panel/GiftButton"}},
        {"the failed panel with every offer",
         {"HudCanvas/level_fail_panel", "HudCanvas/level_fail_panel/FreeMedicKitButton",
          "HudCanvas/level_fail_panel/FreeAirStrikeButton"}},
        {"the pause panel", {"HudCanvas/pause_panel"}},
        {"the start panel's briefing", {"HudCanvas/start_panel"}},
    };
    SceneObject* hud = engine.find_path("HudCanvas");
    ASSERT_TRUE(hud);
    for (const auto& c : cases) {
        std::vector<SceneObject*> opened;
        for (const char* path : c.shown) {
            SceneObject* o = engine.find_path(path);
            ASSERT_TRUE(o) << path;
            o->set_active(true);
            opened.push_back(o);
        }
        backend.frame();
        // Only what the case opens (and the panel it lies on) is looked at.
        SceneObject* top = opened.front();
        // Comparing with an empty list, not just testing for one, makes a failure print the
        // crowded pairs.
        EXPECT_EQ(crowded(*top), std::vector<std::string>{}) << c.screen;
        int shares = 0;
        // Counts visible labels reading exactly SHARE, skipping hidden branches as crowded() does.
        std::function<void(SceneObject&)> count = [&](SceneObject& o) {
            if (!o.active_in_hierarchy()) return;
            if (const TextLabel* t = o.get<TextLabel>(); t && t->text == "SHARE") ++shares;
            for (const auto& ch : o.children())
                count(*ch);
        };
        count(*top);
        EXPECT_LE(shares, 1) << c.screen << ": one SHARE at a time";
        // GoCall lies outside the tutorial's branch, so the search from the first path never meets
        // it and the two are compared here. The std::string makes this a comparison of text and
        // not of pointers.
        if (std::string(c.shown.back()) == "HudCanvas/GoCall") {
            const ScreenRect go = opened.back()->get<UiRect>()->screen_rect();
            const ScreenRect hint = opened.front()->get<UiRect>()->screen_rect();
            // Clear means wholly above or wholly below, and edges that touch are allowed. Standing
            // side by side would not pass.
            EXPECT_TRUE(go.max.y <= hint.min.y || go.min.y >= hint.max.y)
                << "GO! lies over the tutorial's hint";
        }
        // Closed in reverse, the offers before the panel they lie on, so that the next case starts
        // without them.
        for (auto it = opened.rbegin(); it != opened.rend(); ++it)
            (*it)->set_active(false);
    }
}

TEST_F(GameplaySceneTest, SceneHoldsTheMarkersTaggedObjectsAndBindingsItPromises) {
    // Set up before the scene starts, so that whatever is logged while it is built is caught.
    LogCapture log;
    GameManager::level_no = 3;
    keys::TutFirstLevel.mark();
    // Started without start_level, because the checks below are about the scene before its start
    // button is pressed.
    engine.start_scene("1");
    game_starter* st = engine.find_object_of_type<game_starter>();
    ASSERT_NE(st, nullptr);
    // Repeated markers fall together in the set, and an empty handle shows up as a null entry,
    // which is checked for below.
    std::set<SceneObject*> distinct;
    for (const ObjectHandle& m : st->SpawningPoints)
        distinct.insert(m.get());
    EXPECT_GE(distinct.size(), 16u);
    EXPECT_EQ(distinct.count(nullptr), 0u);
    for (const char* tag : {"Player", "MainCamera", "wavesystem", "interactive_sound", "ingamegui",
                            "gun", "HudCanvas"})
        EXPECT_NE(engine.find_with_tag(tag), nullptr) << tag;
    for (SceneObject* root : engine.roots())
        EXPECT_EQ(UiBindings::problems(*root), std::vector<std::string>{}) << root->name();
    for (const char* path :
         {"HudCanvas/GamePlayCanvas/FireButton", "HudCanvas/GamePlayCanvas/JoyStick",
          "HudCanvas/GamePlayCanvas/WeaponSwitchButton", "HudCanvas/GamePlayCanvas/PauseButton",
          "HudCanvas/GamePlayCanvas/ZoomButton", "HudCanvas/GamePlayCanvas/JumpButton",
          "HudCanvas/GamePlayCanvas/CrouchButton", "HudCanvas/GamePlayCanvas/autoshoot",
          "HudCanvas/GamePlayCanvas/TutorialMian/TutFirstLevel",
          "HudCanvas/start_panel/StartButton"})
        EXPECT_NE(engine.find_path(path), nullptr) << path;
    // Asks for the object's own flag, so a hidden parent could not make this pass.
    EXPECT_FALSE(engine.find_path("HudCanvas/GamePlayCanvas")->active_self())
        << "hidden while frozen";
    EXPECT_EQ(Time::scale(), 0.0f);
    // This count comes from the shipped level table, so a change to level 3's first wave has to be
    // made here too.
    EXPECT_EQ(engine.find_all_with_tag("Flesh").size(), 2u) << "level 3's first wave";
    // The text after the check is evaluated only when it fails, and then the log has at least one
    // line, so front() has something to return.
    EXPECT_FALSE(log.contains("cannot")) << log.lines.front();
}

TEST_F(GameplaySceneTest, PlayersWeaponShootsEveryEnemyOfLevelTwoUntilItIsWon) {
    // With both tutorials marked as done, the level plays without their prompts or hidden
    // controls.
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    start_level(2);
    CombatPilot pilot(engine);
    ASSERT_TRUE(pilot.ready());
    // Stops after 7200 frames, two minutes at 60 a second, so a fight that never ends fails the
    // checks below instead of hanging. The pilot steers before each frame so that its input counts
    // in that frame.
    for (int frame = 0; frame < 60 * 120 && !gui->ended(); ++frame) {
        pilot.steer();
        backend.frame();
    }
    EXPECT_TRUE(gui->ended());
    EXPECT_TRUE(gui->won());
    EXPECT_EQ(GameManager::soldier_killed, 2);
    EXPECT_FALSE(player->dead());
}

TEST_F(GameplaySceneTest, TheHudBriefsTheLevelAndFollowsWavesKillsAndTheMagazine) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    // The first level of more than one wave.
    GameManager::level_no = 1;
    // This first start serves only to read the level table from the wave system. The level under
    // test is started further down.
    engine.start_scene("1");
    backend.frame();
    const std::vector<LEVELS>& table = engine.find_object_of_type<EnemyWaveSystem>()->MyLevels;
    // In this table the index is the level number itself, so the search begins at 1. The rows from
    // load_level_data count from 0 instead.
    int level = 1;
    while (level < static_cast<int>(table.size()) &&
           table[static_cast<size_t>(level)].NumOfWaves.size() < 2)
        ++level;
    ASSERT_LT(level, static_cast<int>(table.size()));
    // Copied, because the next start_scene destroys the wave system that the table reference
    // points into.
    const std::vector<Waves> waves_of_level =
        table[static_cast<size_t>(level)].NumOfWaves; // the scene is built again
    GameManager::level_no = level;
    engine.start_scene("1");
    backend.frames(2);
    int soldiers = 0;
    for (const Waves& w : waves_of_level)
        soldiers += w.NumOfEnemiesInWave;
    // The briefing's time is compared with the HUD's clock and not with a fixed text. The two
    // agree here because the clock has not started.
    EXPECT_EQ(text_at("HudCanvas/start_panel/Brief"),
              fmt::format("WAVES {}   SOLDIERS {}   TIME {}", waves_of_level.size(), soldiers,
                          text_at("HudCanvas/GamePLayUiCanvas/Time")));
    EXPECT_FALSE(shown("HudCanvas/GamePLayUiCanvas/WaveBanner")) << "no banner before the start";
    // Pressed directly, since start_level would build the scene again after the check that no
    // banner is up.
    ASSERT_TRUE(press("HudCanvas/start_panel/StartButton"));
    backend.frames(2);
    waves = engine.find_object_of_type<EnemyWaveSystem>();
    const int first = waves_of_level[0].NumOfEnemiesInWave;
    EXPECT_EQ(text_at("HudCanvas/GamePLayUiCanvas/WaveLine"),
              fmt::format("Wave 1 - {} left", first));
    EXPECT_TRUE(shown("HudCanvas/GamePLayUiCanvas/WaveBanner")) << "the first wave is announced";
    EXPECT_FALSE(shown("HudCanvas/GamePLayUiCanvas/KillNotice"));
    // 150 frames are two and a half seconds at 60 a second, just past the two seconds the banner
    // stays.
    backend.frames(150);
    EXPECT_FALSE(shown("HudCanvas/GamePLayUiCanvas/WaveBanner")) << "for two seconds";

    // Takes the first enemy still alive and deals one point more than it has left. Empty handles
    // and the dead are skipped, so repeated calls kill different soldiers, and a call with nobody
    // left does nothing.
    const auto kill_one = [&] {
        for (const ObjectHandle& e : waves->EnemySpawned)
            if (CharacterDamage* d = e ? e->get<CharacterDamage>() : nullptr;
                d && d->hitPoints > 0.0f) {
                d->ApplyDamage(d->hitPoints + 1.0f);
                return;
            }
    };
    kill_one();
    backend.frames(2);
    EXPECT_TRUE(shown("HudCanvas/GamePLayUiCanvas/KillNotice")) << "a kill is told";
    EXPECT_EQ(text_at("HudCanvas/GamePLayUiCanvas/WaveLine"),
              fmt::format("Wave 1 - {} left", first - 1));
    // 100 frames come to about 1.67 seconds, a little over the second and a half the notice is
    // shown.
    backend.frames(100);
    EXPECT_FALSE(shown("HudCanvas/GamePLayUiCanvas/KillNotice")) << "for a second and a half";
    // Counts from 1 because one soldier is already dead: a first wave of three needs two more
    // kills.
    for (int k = 1; k < first; ++k)
        kill_one();
    // The wave number alone is not enough. Soldiers must have appeared as well before the banner
    // is compared with the second wave's count. The wait ends after 1200 frames.
    ASSERT_TRUE(backend.frames_until(
        [&] { return waves->WaveSpawned == 2 && waves->TotalEnemiesSpawned > 0; }, 60 * 20));
    backend.frames(2);
    EXPECT_TRUE(shown("HudCanvas/GamePLayUiCanvas/WaveBanner")) << "the next wave is announced";
    EXPECT_EQ(text_at("HudCanvas/GamePLayUiCanvas/WaveBanner"),
              fmt::format("Wave 2 - {} left", waves_of_level[1].NumOfEnemiesInWave));

    // The magazine counts down shot by shot and shows the reload.
    WeaponBehaviorComponent* gun = engine.find_object_of_type<WeaponBehaviorComponent>();
    ASSERT_TRUE(gun);
    // Read before the magazine is changed, and used only at the end to show that the read-out was
    // not blank to begin with.
    const std::string full = text_at("HudCanvas/GamePLayUiCanvas/Ammo/Rounds");
    EXPECT_EQ(text_at("HudCanvas/GamePLayUiCanvas/Ammo/Reserve"), AmmoReadout::endless);
    PlayerWeapons* kit = engine.find_object_of_type<PlayerWeapons>();
    ASSERT_TRUE(kit && kit->current());
    WeaponBehavior& w = *kit->current();
    // Set by hand so that three shots empty the magazine and bring on the reload.
    w.bulletsLeft = 3;
    backend.frame();
    EXPECT_EQ(text_at("HudCanvas/GamePLayUiCanvas/Ammo/Rounds"), "3");
    EXPECT_FALSE(shown("HudCanvas/GamePLayUiCanvas/Reloading"));
    // The trigger is pressed again on every frame until the reload starts, with 600 frames as the
    // limit.
    for (int frame = 0; frame < 600 && !w.reloading(); ++frame) {
        gun->PressTrigger();
        backend.frame();
    }
    gun->ReleaseTrigger();
    ASSERT_TRUE(w.reloading());
    backend.frame();
    EXPECT_TRUE(shown("HudCanvas/GamePLayUiCanvas/Reloading"));
    EXPECT_FALSE(full.empty());
}

TEST_F(GameplaySceneTest, ThePauseOpensTheSettingsAndTheViewFollowsThemAtOnce) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    // Saved before the level starts, since the point is that the camera takes the stored value
    // when the scene is built.
    Prefs::set_float("field_of_view", 80.0f);
    start_level(2);
    backend.frames(2);
    Camera* camera = engine.find_with_tag(Camera::main_tag)->get<Camera>();
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->field_of_view, 80.0f) << "the saved field of view is the level's";

    ASSERT_TRUE(press("HudCanvas/GamePlayCanvas/PauseButton"));
    ASSERT_TRUE(press("HudCanvas/pause_panel/SettingsButton"));
    backend.frame();
    EXPECT_TRUE(shown("HudCanvas/Controls"));
    EXPECT_FALSE(shown("HudCanvas/pause_panel"));
    // Putting the stored value into the slider must not count as the player moving it, or merely
    // opening the panel would write preferences.
    EXPECT_FLOAT_EQ(Prefs::get_float("field_of_view"), 80.0f)
        << "opening the settings changes none";
    EXPECT_EQ(text_at("HudCanvas/Controls/Options/FieldOfViewValue"), "80");
    // The preference is checked straight after the slider moves, the camera only after a frame.
    // Saving is immediate and the view catches up on the next frame, though the time scale is 0.
    engine.find_path("HudCanvas/Controls/Options/FieldOfView")->get<Slider>()->set_value(70.0f);
    EXPECT_FLOAT_EQ(Prefs::get_float("field_of_view"), 70.0f);
    backend.frame();
    EXPECT_FLOAT_EQ(camera->field_of_view, 70.0f) << "followed at once, in the pause";
    EXPECT_EQ(text_at("HudCanvas/Controls/Options/FieldOfViewValue"), "70");

    // The change in pitch is measured, not the pitch itself, because the second look starts from
    // where the first one ended. The same 20 must then give exactly the opposite change.
    const float before = walker->pitch();
    walker->look({0.0f, 20.0f});
    const float up = walker->pitch() - before;
    EXPECT_GT(up, 0.0f);
    ASSERT_TRUE(press("HudCanvas/Controls/Options/InvertLookButton"));
    EXPECT_EQ(Prefs::get_int("invert_look"), 1);
    EXPECT_TRUE(shown("HudCanvas/Controls/Options/InvertLookButton/On"));
    backend.frame();
    const float again = walker->pitch();
    walker->look({0.0f, 20.0f});
    EXPECT_FLOAT_EQ(walker->pitch() - again, -up) << "looking up and down is reversed";

    // The graphics choice is there too, the one the window reads every frame.
    const char* graphics = "HudCanvas/Controls/Options/GraphicsButton";
    EXPECT_TRUE(shown("HudCanvas/Controls/Options/GraphicsButton/High"))
        << "high when never chosen";
    ASSERT_TRUE(press(graphics));
    // The fallback of -1 tells a saved 0 from a choice that was never saved. The button goes from
    // high to 0 and then back to 1.
    EXPECT_EQ(Prefs::get_int("graphics_quality", -1), 0);
    EXPECT_TRUE(shown("HudCanvas/Controls/Options/GraphicsButton/Low"));
    EXPECT_FALSE(shown("HudCanvas/Controls/Options/GraphicsButton/High"));
    ASSERT_TRUE(press(graphics));
    EXPECT_EQ(Prefs::get_int("graphics_quality", -1), 1);

    ASSERT_TRUE(press("HudCanvas/Controls/BackButton"));
    backend.frame();
    EXPECT_TRUE(shown("HudCanvas/pause_panel")) << "back to the pause";
    EXPECT_FALSE(shown("HudCanvas/Controls"));
}

TEST_F(GameplaySceneTest, TheConsumableButtonsCarryTheirIconsWithTheCaptionClearOfThem) {
    start_level(2);
    backend.frame();
    // Each pair is a button's path and the name of the icon it must carry.
    for (const auto& [path, name] :
         {std::pair{"HudCanvas/GamePlayCanvas/ingame_penel/AirStrikeButton", "air_strike"},
          std::pair{"HudCanvas/GamePlayCanvas/ingame_penel/MedicButton", "medic"}}) {
        SceneObject& button = *engine.find_path(path);
        const UiIcon* icon = button.get<UiIcon>();
        ASSERT_NE(icon, nullptr) << path;
        EXPECT_EQ(icon->name, name);
        const UiRect& whole = *button.get<UiRect>();
        const UiRect& caption = *button.child("Text")->get<UiRect>();
        // The caption may be at most as wide as the button less the icon. A button 200 wide with
        // an icon of side 48 would leave it 152.
        EXPECT_LE(caption.size_offset.x, whole.size_offset.x - icon->side) << path;
        EXPECT_GT(caption.anchored_position.x, 0.0f) << path << ": the caption moves off the icon";
    }
}

TEST_F(GameplaySceneTest, TheKeysPanelRebindsAnActionRefusesATakenKeyAndRestoresTheDefaults) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    start_level(2);
    backend.frames(2);
    // Press and release each get a frame of their own, so the game sees a whole keystroke and no
    // key stays held for the next step.
    const auto key = [&](Key k) {
        Input::feed(InputEvent::keyboard(InputEvent::Kind::key_down, k));
        backend.frame();
        Input::feed(InputEvent::keyboard(InputEvent::Kind::key_up, k));
        backend.frame();
    };
    const char* medic_hint = "HudCanvas/GamePlayCanvas/ingame_penel/MedicButton/KeyHint";
    EXPECT_EQ(text_at(medic_hint), "H");
    ASSERT_TRUE(press("HudCanvas/GamePlayCanvas/PauseButton"));
    ASSERT_TRUE(press("HudCanvas/pause_panel/SettingsButton"));
    ASSERT_TRUE(press("HudCanvas/Controls/KeysButton"));
    backend.frame();
    ASSERT_TRUE(shown("HudCanvas/Keys"));
    const char* medic = "HudCanvas/Keys/Options/Key_medic";
    const char* message = "HudCanvas/Keys/Message";
    EXPECT_EQ(text_at(medic), "H");
    EXPECT_EQ(text_at("HudCanvas/Keys/Options/Key_jump"), "SPACE");

    // A key another action is on is refused, and said so.
    ASSERT_TRUE(press(medic));
    backend.frame();
    EXPECT_EQ(text_at(medic), "PRESS A KEY");
    // G is the air strike's default key, so the medic cannot have it.
    key(Key::g);
    EXPECT_EQ(text_at(medic), "H");
    EXPECT_EQ(text_at(message), "G IS ALREADY SET FOR AIR STRIKE");
    // The preference exists only once a key has been accepted, so its absence shows that the
    // refusal saved nothing. Listening has stopped too, which is why the button is pressed again
    // for each attempt.
    EXPECT_FALSE(Prefs::has("key_medic"));
    EXPECT_FALSE(KeyBindings::listening());

    // Escape leaves the binding as it was, and the panel open.
    ASSERT_TRUE(press(medic));
    key(Key::escape);
    EXPECT_EQ(text_at(medic), "H");
    // Escape must only end the listening. If the same press also worked as a way back, the panel
    // would be gone.
    EXPECT_TRUE(shown("HudCanvas/Keys"));
    EXPECT_FALSE(KeyBindings::listening());

    // A free key is taken, saved and shown at once, on the HUD's hint too.
    ASSERT_TRUE(press(medic));
    key(Key::m);
    EXPECT_EQ(Prefs::get_string("key_medic"), "m");
    EXPECT_EQ(text_at(medic), "M");
    // No refusal may be left standing beside a binding that was accepted.
    EXPECT_EQ(text_at(message), "");

    ASSERT_TRUE(press("HudCanvas/Keys/DefaultsButton"));
    backend.frame();
    // Restoring the defaults removes the saved key instead of writing H over it.
    EXPECT_FALSE(Prefs::has("key_medic"));
    EXPECT_EQ(text_at(medic), "H");
    // Bound to M once more after the reset, so that the HUD's hint is checked against a key that
    // is not the default.
    ASSERT_TRUE(press(medic));
    key(Key::m);
    ASSERT_TRUE(press("HudCanvas/Keys/BackButton"));
    backend.frame();
    EXPECT_TRUE(shown("HudCanvas/Controls"));
    ASSERT_TRUE(press("HudCanvas/Controls/BackButton"));
    ASSERT_TRUE(press("HudCanvas/pause_panel/ResumeButton"));
    backend.frames(2);
    EXPECT_EQ(text_at(medic_hint), "M") << "the HUD's hint follows the new key";
}

TEST_F(GameplaySceneTest, TheHudShowsTheArmourThePlayerWentInWithBesideTheHealth) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    // A fraction is rounded up, so 121.2 reads 122. A saved value that is not a number or is below
    // zero gives the usual 100.
    const struct {
        float saved;
        const char* shown;
    } cases[] = {{150.0f, "150"}, {121.2f, "122"}, {std::nanf(""), "100"}, {-5.0f, "100"}};
    for (const auto& c : cases) {
        Prefs::set_float("PlayerArmour", c.saved);
        // The armour must be saved before this call, as each case builds a new level that reads
        // it. The player pointer is renewed as well.
        start_level(2);
        backend.frames(2);
        EXPECT_TRUE(shown("HudCanvas/GamePlayCanvas/ArmourValue"));
        EXPECT_EQ(text_at("HudCanvas/GamePlayCanvas/ArmourValue"), c.shown) << c.saved;
        player->ApplyDamage(30.0f);
        backend.frame();
        EXPECT_EQ(text_at("HudCanvas/GamePlayCanvas/ArmourValue"), c.shown)
            << "a hit takes health, not armour";
    }
}

TEST_F(GameplaySceneTest, TheTutorialHidesThePauseKeysHintWithThePauseButton) {
    const char* button = "HudCanvas/GamePlayCanvas/PauseButton";
    const char* hint = "HudCanvas/GamePlayCanvas/PauseHint";
    // Neither tutorial is marked here, so level 1 opens with the first one showing.
    start_level(1);
    backend.frames(2);
    ASSERT_TRUE(shown("HudCanvas/GamePlayCanvas/TutorialMian/TutFirstLevel"));
    EXPECT_FALSE(shown(button));
    EXPECT_FALSE(shown(hint)) << "the pause's key is shown while the tutorial hides the pause";
    EXPECT_FALSE(shown("HudCanvas/GamePlayCanvas/autoshoot/KeyHint"));

    // Marked before level 3 starts, so that the pause button and its key hint can be seen together
    // again.
    keys::TutSecondLevel.mark();
    start_level(3);
    backend.frames(2);
    EXPECT_TRUE(shown(button));
    EXPECT_TRUE(shown(hint));
}

TEST_F(GameplaySceneTest, EnemiesShootThePlayerUntilTheLevelIsLost) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    start_level(5);
    // Nobody steers the player, so the soldiers have up to 10800 frames, three minutes at 60 a
    // second, to finish him. The result of the wait is not used, because the next check covers a
    // timeout.
    backend.frames_until([&] { return gui->ended(); }, 60 * 180);
    EXPECT_TRUE(gui->ended());
    EXPECT_FALSE(gui->won());
    // Tells death by gunfire from a level lost because its time ran out.
    EXPECT_TRUE(player->dead());
}

TEST_F(GameplaySceneTest, HudPanelsReadOutsAndTheLevelsTimeAreInPlace) {
    keys::TutFirstLevel.mark();
    GameManager::level_no = 3;
    engine.start_scene("1");
    // Looked up before any frame has run, so the checks up to the first frame see the HUD just as
    // the scene built it.
    InGameGUI* hud = engine.find_object_of_type<InGameGUI>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(shown("HudCanvas/GamePLayUiCanvas/Radar")) << "shown when the HUD is created";
    std::string error;
    const auto data = load_level_data(level_data_file(), error);
    ASSERT_TRUE(data) << error;
    // Row 2 is level 3, since these rows count from 0.
    EXPECT_FLOAT_EQ(hud->time_remain, data->levels[2].time);
    EXPECT_EQ(keys::AutoShoot.read(), 1) << "auto-fire on after the first tutorial";
    EXPECT_TRUE(engine.find_object_of_type<MakeCrossHairRed>()->IsAutoShootAllowed);
    for (const char* path :
         {"HudCanvas/pause_panel", "HudCanvas/level_success_panel", "HudCanvas/level_fail_panel",
          "HudCanvas/want_to_rate", "HudCanvas/rate_us_panel", "HudCanvas/share_added_coins",
          "HudCanvas/doubled_panel", "HudCanvas/reward_panel", "HudCanvas/not_enough_panel",
          "HudCanvas/store_panel", "HudCanvas/Loading"}) {
        // Existence is checked first, because shown() also answers false for a path that leads
        // nowhere.
        ASSERT_NE(engine.find_path(path), nullptr) << path;
        EXPECT_FALSE(shown(path)) << path;
    }
    backend.frame();
    // 01:50 is the 110 seconds the shipped table gives level 3, so a new time there changes this
    // text and the one below.
    EXPECT_EQ(text_at("HudCanvas/GamePLayUiCanvas/Time"), "01:50");
    EXPECT_EQ(text_at("HudCanvas/GamePLayUiCanvas/Kills"), "0");
    EXPECT_EQ(text_at("HudCanvas/GamePlayCanvas/HealthValue"), "100");
    // Nothing was written to the store, so this is the count a new player starts with.
    EXPECT_EQ(text_at("HudCanvas/GamePlayCanvas/ingame_penel/AirStrikeButton/Count"), "1");
    EXPECT_EQ(text_at("HudCanvas/GamePlayCanvas/ingame_penel/MedicButton/Count"), "1");
    EXPECT_EQ(text_at("HudCanvas/level_fail_panel/Coins"), "0");
    backend.frames(60);
    EXPECT_EQ(text_at("HudCanvas/GamePLayUiCanvas/Time"), "01:50")
        << "frozen until the start button";
}

TEST_F(GameplaySceneTest, LevelWonThroughTheHudPaysCoinsUnlocksTheNextAndLeadsToIt) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    // Level 2 is made the last one unlocked, so that winning it has level 3 to open. The ten coins
    // show that the reward is added to the purse and does not replace it.
    keys::levels_unlocked.write(2);
    keys::total_coins.write(10);
    // The Next button ends in the main menu, so that scene has to be registered as well as the
    // level.
    register_main_menu_scene(engine);
    start_level(2);
    CombatPilot pilot(engine);
    ASSERT_TRUE(pilot.ready());
    for (int frame = 0; frame < 60 * 120 && !gui->ended(); ++frame) {
        pilot.steer();
        backend.frame();
    }
    ASSERT_TRUE(gui->ended());
    ASSERT_TRUE(gui->won());
    EXPECT_EQ(text_at("HudCanvas/GamePLayUiCanvas/Kills"), "2")
        << "the read-out followed the kills";
    EXPECT_LT(gui->time_remain, 110.0f);
    // The panel is not looked for at the moment of victory but 100 frames later, which leaves time
    // for it to open.
    backend.frames(100);
    EXPECT_TRUE(shown("HudCanvas/level_success_panel"));
    EXPECT_FALSE(shown("HudCanvas/GamePlayCanvas"));
    const int coins = gui->total_coins;
    // The range runs from 40 + 30 = 70 to 48 + 30 = 78. The total must be even because both kills
    // pay the same amount, from 20 to 24.
    EXPECT_TRUE(coins >= 2 * 20 + 30 && coins <= 2 * 24 + 30 && coins % 2 == 0) << coins;
    EXPECT_EQ(keys::total_coins.read(), 10 + coins);
    EXPECT_EQ(keys::levels_unlocked.read(), 3);
    EXPECT_EQ(keys::RunningLevel.read(), 2);
    EXPECT_EQ(text_at("HudCanvas/level_success_panel/Coins"), std::to_string(coins));
    EXPECT_EQ(text_at("HudCanvas/level_success_panel/Kills"), "2");
    EXPECT_TRUE(shown("HudCanvas/level_success_panel/share_us_panel"));

    // Cleared first so that the check below proves the button set it. It is a static, so it is
    // cleared again at the end for the tests that follow.
    GameManager1::make_weapon_selection = false;
    ASSERT_TRUE(press("HudCanvas/level_success_panel/NextButton"));
    EXPECT_EQ(GameManager::level_no, 3);
    EXPECT_TRUE(GameManager1::make_weapon_selection);
    EXPECT_TRUE(shown("HudCanvas/Loading"));
    // Loading takes some frames, so the scene change is awaited for up to 600 of them.
    backend.frames_until([&] { return engine.active_scene() == "main_menu"; }, 60 * 10);
    EXPECT_EQ(engine.active_scene(), "main_menu");
    GameManager1::make_weapon_selection = false;
}

TEST_F(GameplaySceneTest, PauseAndResumeButtons) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    start_level(4);
    backend.frame();
    ASSERT_TRUE(press("HudCanvas/GamePlayCanvas/PauseButton"));
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_TRUE(shown("HudCanvas/pause_panel"));
    EXPECT_FALSE(shown("HudCanvas/GamePlayCanvas"));
    const float left = gui->time_remain;
    // Frames still run during the pause. With the time scale at 0 they must not move the clock.
    backend.frames(60);
    EXPECT_FLOAT_EQ(gui->time_remain, left) << "the clock stands while paused";
    ASSERT_TRUE(press("HudCanvas/pause_panel/ResumeButton"));
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_FALSE(shown("HudCanvas/pause_panel"));
    EXPECT_TRUE(shown("HudCanvas/GamePlayCanvas"));
    // After the pause, each enemy still present must be allowed to attack again. Handles whose
    // soldier is gone are skipped.
    for (const ObjectHandle& e : waves->EnemySpawned) {
        if (e) {
            EXPECT_TRUE(e->get<AI>()->IsAllowToAttack);
        }
    }
}

TEST_F(GameplaySceneTest, LevelIsLostWhenItsTimeRunsOut) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    start_level(3);
    // Cut to one second so that the loss comes quickly. The 180 frames that follow are about three
    // seconds, enough for the clock to run out and the panel to open.
    gui->time_remain = 1.0f;
    backend.frames(60 * 3);
    EXPECT_TRUE(gui->ended());
    EXPECT_FALSE(gui->won());
    // The clock stops at zero and does not run on into negative time.
    EXPECT_EQ(text_at("HudCanvas/GamePLayUiCanvas/Time"), "00:00");
    EXPECT_TRUE(shown("HudCanvas/level_fail_panel"));
    ASSERT_TRUE(press("HudCanvas/level_fail_panel/BuyButton"));
    EXPECT_TRUE(shown("HudCanvas/store_panel"));
    EXPECT_FALSE(shown("HudCanvas/level_fail_panel"));
    ASSERT_TRUE(press("HudCanvas/store_panel/BackButton"));
    // The store can be opened from more than one place, so going back must bring up the fail panel
    // and not just close the store.
    EXPECT_TRUE(shown("HudCanvas/level_fail_panel"))
        << "the store returns to the panel it was opened from";
}

TEST_F(GameplaySceneTest, AirStrikeButtonSendsTheJetOfTheLevelTableOverThePlayer) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    // Written before the level starts so that the HUD counts from two, and one strike leaves one.
    keys::air_strike_count.write(2);
    start_level(3);
    backend.frame();
    const glm::vec3 p = player->transform().position();
    ASSERT_TRUE(press("HudCanvas/GamePlayCanvas/ingame_penel/AirStrikeButton"));
    SceneObject* jet = engine.find_path("air_strike_jet");
    ASSERT_NE(jet, nullptr);
    // No frame runs between the press and this check, so the jet is still at its starting point:
    // 10 to the side of the player and 2 below his position.
    EXPECT_NEAR(glm::distance(jet->transform().position(), p + glm::vec3(-10, -2, 0)), 0.0f, 1e-3f);
    std::string error;
    const auto data = load_level_data(level_data_file(), error);
    ASSERT_TRUE(data) << error;
    // The jet must carry the numbers from the shipped table, not the defaults built into its
    // settings.
    const AirStrikeSettings& flown = jet->get<air_strike_jet>()->settings;
    EXPECT_FLOAT_EQ(flown.speed, data->air_strike.speed);
    EXPECT_FLOAT_EQ(flown.radius, data->air_strike.radius);
    EXPECT_EQ(keys::air_strike_count.read(), 1);
    EXPECT_EQ(text_at("HudCanvas/GamePlayCanvas/ingame_penel/AirStrikeButton/Count"), "1");
    // The handle turns false once the jet is destroyed. The raw pointer would dangle and must not
    // be used after the wait.
    ObjectHandle alive(jet);
    backend.frames_until([&] { return !alive; }, 60 * 10);
    EXPECT_FALSE(alive) << "the jet leaves after its flight";
}

TEST_F(GameplaySceneTest, MedicButtonHealsOnceHealthIsBelowEighty) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    keys::medic_pack_count.write(2);
    start_level(3);
    backend.frame();
    // Takes the player from 100 to exactly 80, the edge of the rule. The press still counts as a
    // click but heals nothing.
    player->ApplyDamage(20);
    ASSERT_TRUE(press("HudCanvas/GamePlayCanvas/ingame_penel/MedicButton"));
    EXPECT_FLOAT_EQ(player->hitPoints, 80.0f) << "80 is not below 80";
    // One more point gives 79, the first whole value at which a medic pack works.
    player->ApplyDamage(1);
    EXPECT_EQ(text_at("HudCanvas/GamePlayCanvas/HealthValue"), "79");
    ASSERT_TRUE(press("HudCanvas/GamePlayCanvas/ingame_penel/MedicButton"));
    EXPECT_GT(player->hitPoints, 79.0f);
    // Two presses cost one pack, so the one that healed nothing was free.
    EXPECT_EQ(keys::medic_pack_count.read(), 1);
    EXPECT_EQ(text_at("HudCanvas/GamePlayCanvas/ingame_penel/MedicButton/Count"), "1");
}

TEST(AirStrikeData, TableOverridesTheJetsNumbersAndRejectsUnknownFields) {
    testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "levels.toml";
    const std::string level = "[[level]]\nnumber = 1\nwaves = [1]\nmin_distance = 8\nmax_distance "
                              "= 0\nsingle_wave = 1\ntime = 90\n";
    std::ofstream(file) << "[air_strike]\nspeed = 12\nradius = 3.5\n" << level;
    std::string error;
    const auto data = load_level_data(file, error);
    ASSERT_TRUE(data) << error;
    EXPECT_FLOAT_EQ(data->air_strike.speed, 12.0f);
    EXPECT_FLOAT_EQ(data->air_strike.radius, 3.5f);
    EXPECT_FLOAT_EQ(data->air_strike.damage, AirStrikeSettings{}.damage)
        << "left out: the jet's own value";
    // A misspelt field must stop the load. If it were ignored, the jet would quietly fly at its
    // default speed.
    std::ofstream(file) << "[air_strike]\nspede = 12\n" << level;
    EXPECT_FALSE(load_level_data(file, error));
    EXPECT_NE(error.find("2: air_strike.spede: unknown field"), std::string::npos) << error;
    // The field is known here but its value is out of range, which gives a different message at
    // the same line.
    std::ofstream(file) << "[air_strike]\nheight = -4\n" << level;
    EXPECT_FALSE(load_level_data(file, error));
    EXPECT_NE(error.find("levels.toml:2: height: must be between"), std::string::npos) << error;
}

// A refused level table leaves no empty scene: the level says why, and its button leads back
// to the main menu.
TEST(RefusedLevelTable, TheLevelSaysWhyAndItsButtonLeadsBackToTheMenu) {
    // Installed before the engine so that the level reads the broken table, and declared first so
    // that the shipped folder comes back only after all else here is gone.
    testing::BrokenLevelTable broken(testing::nan_time_table);
    auto store = PrefStore::in_memory();
    Prefs::install(store.get());
    {
        // The inner block ends the engine and the backend before the preferences are uninstalled
        // below.
        LogCapture log;
        Engine engine;
        // All the game's scenes are registered, because the way out of the refused level leads to
        // the main menu.
        register_game_scenes(engine);
        HeadlessBackend backend(engine);
        // The button is tapped with a finger here and not clicked in code, so pointer input must
        // be able to reach the UI.
        PointerDispatcher pointers(engine);
        engine.start_scene("1");
        backend.frames(2);
        const SceneObject* panel = engine.find_path("RefusedCanvas/level_refused_panel");
        ASSERT_TRUE(panel && panel->active_in_hierarchy());
        const SceneObject* reason = engine.find_path("RefusedCanvas/level_refused_panel/Reason");
        ASSERT_TRUE(reason && reason->get<TextLabel>());
        EXPECT_EQ(reason->get<TextLabel>()->text.rfind(
                      broken.file().string() + ":7: time: must be a finite number", 0),
                  0u)
            << reason->get<TextLabel>()->text;
        EXPECT_TRUE(log.contains("the level cannot start")) << ::testing::PrintToString(log.lines);
        EXPECT_EQ(Finger(backend).tap(engine, "RefusedCanvas/level_refused_panel/HomeButton"), "");
        // Waits up to 600 frames for the menu, and a failure names the scene it stopped in.
        EXPECT_TRUE(backend.frames_until([&] { return engine.active_scene() == "main_menu"; }, 600))
            << "the scene is " << engine.active_scene();
    }
    Prefs::install(nullptr);
}

} // namespace
} // namespace th
