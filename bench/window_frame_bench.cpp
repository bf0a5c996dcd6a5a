// Frame time of the gameplay scene in the window at 1280x720 with a full wave on the screen:
// level 40's first wave, the player turned toward the soldiers (and too well armoured to fall),
// through SDL's offscreen driver unless another is asked for (SDL_VIDEODRIVER). A frame is the
// engine's step, the drawing of the world and the HUD, and the wait until the driver is done.
// Reports the median and 99th percentile over 600 frames, after 60 to warm up, at each graphics
// choice (the argument: 0 low, 1 medium, 2 high), and the processor time a frame took over all the
// process's threads (`cpu_ms`: the software driver's drawing threads are the most of it), which
// on a shared machine moves much less with the load than the frame's wall time. Skipped where no
// OpenGL window can be opened.
#include "app/combat_pilot.h"
#include "level/game_manager.h"
#include "menus/saved_keys.h"
#include "platform/app/graphics_settings.h"
#include "platform/backends/desktop/desktop_backend.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kit/character_damage.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "scenes/gameplay_scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using namespace th;

/// Processor time of every thread of the process so far, in milliseconds: a software driver's
/// drawing threads included, and far less moved by other programs' load than the wall clock.
double process_cpu_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_WindowFrameFullWave(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const LogLevel shown = Log::set_terminal_level(LogLevel::warning);
    std::vector<double> ms;
    double enemies = 0.0;
    double cpu_ms = 0.0;
    for (auto _ : state) {
        auto store = PrefStore::in_memory();
        Prefs::install(store.get());
        keys::TutFirstLevel.mark();
        keys::TutSecondLevel.mark();
        keys::AutoShoot.write(0);
        Prefs::set_float("PlayerArmour", 1.0e6f);
        Prefs::set_int(GraphicsSettings::key, static_cast<int>(state.range(0)));
        Random::seed(7);
        Time::set_scale(1.0f);
        {
            Engine engine;
            register_gameplay_scene(engine);
            GameManager::level_no = 40;
            engine.start_scene("1");
            DesktopOptions options;
            options.sound = false;
            options.open_links = false;
            options.vsync = false;
            std::string error;
            auto window = DesktopBackend::open(engine, options, error);
            if (!window) {
                Prefs::install(nullptr);
                state.SkipWithError(("no OpenGL window can be opened here: " + error).c_str());
                break;
            }
            window->frame(DesktopBackend::screenshot_frame_time);
            engine.find_path("HudCanvas/start_panel/StartButton")->get<Button>()->click();
            window->frame(DesktopBackend::screenshot_frame_time);
            window->wait_for_models();
            CombatPilot pilot(engine);
            const auto living = [&] {
                std::vector<SceneObject*> out;
                for (CharacterDamage* d : engine.find_objects_of_type<CharacterDamage>())
                    if (!d->dead()) out.push_back(&d->object());
                return out;
            };
            for (int frame = 0; frame < 660; ++frame) {
                // Face the middle of the wave, so every soldier is drawn.
                const std::vector<SceneObject*> wave = living();
                if (!wave.empty()) {
                    glm::vec3 middle(0.0f);
                    for (SceneObject* o : wave)
                        middle += o->transform().position();
                    pilot.aim_at(middle / static_cast<float>(wave.size()) + glm::vec3(0, 1.2f, 0));
                }
                // Soldiers come with the wave: their model is read before any frame is timed.
                if (frame == 30) window->wait_for_models();
                const auto begin = std::chrono::steady_clock::now();
                const double cpu_begin = process_cpu_ms();
                window->frame(DesktopBackend::screenshot_frame_time);
                window->finish();
                const double took = std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - begin)
                                        .count();
                if (frame >= 60) {
                    ms.push_back(took);
                    cpu_ms += process_cpu_ms() - cpu_begin;
                    enemies += static_cast<double>(wave.size());
                }
            }
        }
        Prefs::install(nullptr);
    }
    Log::set_terminal_level(shown);
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["cpu_ms"] = cpu_ms / static_cast<double>(ms.size());
    state.counters["soldiers"] = enemies / static_cast<double>(ms.size());
}
BENCHMARK(BM_WindowFrameFullWave)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2);

} // namespace
