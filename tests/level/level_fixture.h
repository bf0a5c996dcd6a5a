#pragma once
// A small gameplay scene for the level tests: spawn markers on a line east of the origin, the
// wave system with a level table, the referee and HUD on one object, the starter, the player
// with its first-person object, and a plain enemy template (an AI on a root tagged "Flesh").
#include "level/enemy_wave_system.h"
#include "level/game_manager.h"
#include "level/game_starter.h"
#include "level/in_game_gui.h"
#include "menus/saved_keys.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kit/ai.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

namespace th::testing {

class LevelTest : public ::testing::Test {
  protected:
    LevelTest() : store(PrefStore::in_memory()), backend(engine) {
        Prefs::install(store.get());
        Random::seed(99);
        GameManager::level_no = 1;
        GameManager::soldier_killed = 0;
        game_starter::StartVocalNum = 0;
        Time::set_scale(1.0f);
    }
    ~LevelTest() override { Prefs::install(nullptr); }

    /// Builds the scene: `markers` at (x, 0, 0) for each distance x, and the level table rows.
    void build(const std::vector<float>& marker_x, const std::vector<std::vector<int>>& waves,
               float min_d, float max_d) {
        Engine::Assembly assembly(engine);
        weapons.clear(); // a test may build a second scene after destroying the first
        SceneObject& ref = engine.create_object("GameManager");
        gm = &ref.add<GameManager>();
        gui = &ref.add<InGameGUI>();
        SceneObject& canvas = engine.create_object("HudCanvas");
        engine.create_object("Hud").set_tag(
            "HudCanvas"); // where the HUD controller looks for the radar
        gui->GamePlayCanvas = &canvas;

        player = &engine.create_object("Player");
        player->set_tag("Player");
        fps = &engine.create_object("FPSPlayer", player);
        for (int i = 0; i < 3; ++i)
            weapons.push_back(
                &engine.create_object("weapon" + std::to_string(i), fps).add<WeaponBehavior>());

        SceneObject& ws = engine.create_object("WaveSystem");
        ws.set_tag("wavesystem");
        waves_ = &ws.add<EnemyWaveSystem>();
        SceneObject& st = engine.create_object("Starter");
        starter = &st.add<game_starter>();
        for (size_t i = 0; i < marker_x.size(); ++i) {
            SceneObject& m = engine.create_object("marker" + std::to_string(i));
            m.transform().set_position({marker_x[i], 0, 0});
            starter->SpawningPoints.emplace_back(&m);
        }
        SceneObject& tut = engine.create_object("FirstLevelPos");
        tut.transform().set_position({0, 0, 20});
        SceneObject& start_panel = engine.create_object("start_panel");
        starter->FirstLevelPos = &tut;
        starter->Player = player;
        starter->FpsPlayer = fps;
        starter->WaveSystem = waves_;
        starter->ingameguiScript = gui;
        starter->start_panel = &start_panel;
        for (WeaponBehavior* w : weapons)
            starter->WeaponsAvailable.emplace_back(w);

        waves_->MyLevels.resize(1); // entry 0 is not used
        waves_->MinDistEnemiesFromPlayer.assign(1, 0.0f);
        waves_->MaxDistEnemiesFromPlayer.assign(1, 0.0f);
        for (size_t i = 0; i < waves.size(); ++i) {
            LEVELS l;
            for (int n : waves[i])
                l.NumOfWaves.push_back({n});
            waves_->MyLevels.push_back(l);
            waves_->MinDistEnemiesFromPlayer.push_back(min_d);
            waves_->MaxDistEnemiesFromPlayer.push_back(max_d);
        }
        waves_->FirstLevelPos = &tut;
        waves_->StarterScript = starter;
        waves_->GameManagerScript = gm;
        waves_->Player = player;
        waves_->EnemyToSpawn.push_back({"soldier", [](Engine& e) -> SceneObject& {
                                            SceneObject& s = e.create_object("soldier");
                                            s.set_tag("Flesh");
                                            s.add<AI>();
                                            return s;
                                        }});
        gm->WaveSystem = waves_;
        assemble_more();
    }
    /// Adds to the scene while it is still being assembled (after everything above is made).
    virtual void assemble_more() {}

    /// Living enemies of the current wave.
    std::vector<SceneObject*> wave() const {
        std::vector<SceneObject*> out;
        for (const ObjectHandle& h : waves_->EnemySpawned)
            if (h) out.push_back(h.get());
        return out;
    }
    /// Kills every enemy of the current wave the way the kit reports a death.
    void kill_wave() {
        for (SceneObject* e : wave()) {
            engine.destroy(*e);
            waves_->EnemyDiedNew();
        }
    }

    std::unique_ptr<PrefStore> store;
    Engine engine;
    HeadlessBackend backend;
    GameManager* gm = nullptr;
    InGameGUI* gui = nullptr;
    EnemyWaveSystem* waves_ = nullptr;
    game_starter* starter = nullptr;
    SceneObject* player = nullptr;
    SceneObject* fps = nullptr;
    std::vector<WeaponBehavior*> weapons;
};

} // namespace th::testing
