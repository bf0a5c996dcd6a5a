// A whole level simulated headless: level 10 of the shipped table, fought to its end by the
// combat pilot through the kit's controls. `speedup` is simulated game seconds per real second.
#include "app/combat_pilot.h"
#include "level/game_manager.h"
#include "level/in_game_gui.h"
#include "menus/saved_keys.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "scenes/gameplay_scene.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace th;

void BM_LevelSimulated(benchmark::State& state) {
    // The terminal's log level outlasts this function, so the earlier one is kept and put back at
    // the end.
    const LogLevel shown = Log::set_terminal_level(LogLevel::warning);
    double game_seconds = 0.0;
    double real_seconds = 0.0;
    int won = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        auto store = PrefStore::in_memory();
        // Prefs is given a bare pointer to this iteration's store, so the engine's block closes
        // first and Prefs is detached before the store is destroyed.
        Prefs::install(store.get());
        keys::TutFirstLevel.mark();
        keys::TutSecondLevel.mark();
        // Seeds run 1, 2, 3 and on, so iterations fight differently seeded levels while a rerun
        // repeats the same sequence.
        Random::seed(seed++);
        Time::set_scale(1.0f);
        const auto begin = std::chrono::steady_clock::now();
        {
            Engine engine;
            register_gameplay_scene(engine);
            GameManager::level_no = 10;
            engine.start_scene("1");
            HeadlessBackend backend(engine);
            backend.frame();
            engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click();
            // Game time counts from after the click, while real time has run since before the
            // engine was built, so set-up lowers the speedup.
            const double start = engine.time();
            CombatPilot pilot(engine);
            InGameGUI* gui = engine.find_object_of_type<InGameGUI>();
            // A fight that does not end is cut off after 36000 frames.
            for (int frame = 0; frame < 60 * 600 && !gui->ended(); ++frame) {
                pilot.steer();
                backend.frame();
            }
            won += gui->won() ? 1 : 0;
            game_seconds += engine.time() - start;
        }
        // Read after the block closes, so tearing down the engine and backend is included.
        real_seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        Prefs::install(nullptr);
    }
    // For example, 300 game seconds in 2 real seconds give 150.
    state.counters["speedup"] = real_seconds > 0 ? game_seconds / real_seconds : 0.0;
    state.counters["game_s_per_level"] = game_seconds / static_cast<double>(state.iterations());
    state.counters["won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
    Log::set_terminal_level(shown);
}
BENCHMARK(BM_LevelSimulated)->Unit(benchmark::kMillisecond);

} // namespace
