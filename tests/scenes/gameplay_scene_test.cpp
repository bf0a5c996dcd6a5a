// The gameplay scene as shipped: its objects and bindings, and whole levels played headless
// through the kit's own controls and damage.
#include "app/combat_pilot.h"
#include "level/enemy_wave_system.h"
#include "level/game_manager.h"
#include "level/game_starter.h"
#include "level/in_game_gui.h"
#include "menus/saved_keys.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_bindings.h"
#include "scenes/gameplay_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace th {
namespace {

class GameplaySceneTest : public ::testing::Test {
protected:
    GameplaySceneTest() : store(PrefStore::in_memory()), backend(engine) {
        Prefs::install(store.get());
        Random::seed(2024);
        Time::set_scale(1.0f);
        register_gameplay_scene(engine);
    }
    ~GameplaySceneTest() override { Prefs::install(nullptr); }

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
        ASSERT_TRUE(starter && waves && gui && player && walker && trigger);
        engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click();
    }

    std::unique_ptr<PrefStore> store;
    Engine engine;
    HeadlessBackend backend;
    game_starter* starter = nullptr;
    EnemyWaveSystem* waves = nullptr;
    InGameGUI* gui = nullptr;
    FPSPlayer* player = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    WeaponBehaviorComponent* trigger = nullptr;
};

TEST_F(GameplaySceneTest, SceneHoldsTheMarkersTaggedObjectsAndBindingsItPromises) {
    LogCapture log;
    GameManager::level_no = 3;
    keys::TutFirstLevel.mark();
    engine.start_scene("1");
    game_starter* st = engine.find_object_of_type<game_starter>();
    ASSERT_NE(st, nullptr);
    std::set<SceneObject*> distinct;
    for (const ObjectHandle& m : st->SpawningPoints) distinct.insert(m.get());
    EXPECT_GE(distinct.size(), 16u);
    EXPECT_EQ(distinct.count(nullptr), 0u);
    for (const char* tag : {"Player", "MainCamera", "wavesystem", "interactive_sound", "ingamegui", "gun", "HudCanvas"})
        EXPECT_NE(engine.find_with_tag(tag), nullptr) << tag;
    for (SceneObject* root : engine.roots()) EXPECT_EQ(UiBindings::problems(*root), std::vector<std::string>{}) << root->name();
    for (const char* path : {"HudCanvas/GamePlayCanvas/FireButton", "HudCanvas/GamePlayCanvas/JoyStick",
                             "HudCanvas/GamePlayCanvas/WeaponSwitchButton", "HudCanvas/GamePlayCanvas/PauseButton",
                             "HudCanvas/GamePlayCanvas/ZoomButton", "HudCanvas/GamePlayCanvas/JumpButton",
                             "HudCanvas/GamePlayCanvas/CrouchButton", "HudCanvas/GamePlayCanvas/autoshoot",
                             "HudCanvas/GamePlayCanvas/TutorialMian/TutFirstLevel", "HudCanvas/start_panel/StartButton"})
        EXPECT_NE(engine.find_path(path), nullptr) << path;
    EXPECT_FALSE(engine.find_path("HudCanvas/GamePlayCanvas")->active_self()) << "hidden while frozen";
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_EQ(engine.find_all_with_tag("Flesh").size(), 2u) << "level 3's first wave";
    EXPECT_FALSE(log.contains("cannot")) << log.lines.front();
}

TEST_F(GameplaySceneTest, PlayersWeaponShootsEveryEnemyOfLevelTwoUntilItIsWon) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    start_level(2);
    CombatPilot pilot(engine);
    ASSERT_TRUE(pilot.ready());
    for (int frame = 0; frame < 60 * 120 && !gui->ended(); ++frame) {
        pilot.steer();
        backend.frame();
    }
    EXPECT_TRUE(gui->ended());
    EXPECT_TRUE(gui->won());
    EXPECT_EQ(GameManager::soldier_killed, 2);
    EXPECT_FALSE(player->dead());
}

TEST_F(GameplaySceneTest, EnemiesShootThePlayerUntilTheLevelIsLost) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    start_level(5);
    backend.frames_until([&] { return gui->ended(); }, 60 * 180);
    EXPECT_TRUE(gui->ended());
    EXPECT_FALSE(gui->won());
    EXPECT_TRUE(player->dead());
}

} // namespace
} // namespace th
