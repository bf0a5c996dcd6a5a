// Frame time of the main menu's screens in the window at 1280x720, through SDL's offscreen driver
// unless another is asked for (SDL_VIDEODRIVER): the main menu over its arena at dusk with the
// squad idling (the argument: the graphics choice, 0 low, 1 medium, 2 high), and the armoury with
// its weapon turning on the card (over an opaque panel, so the world is not drawn). A frame is the
// engine's step, the drawing and the wait until the driver is done. Reports the median and 99th
// percentile over 300 frames, after 30 to warm up. Skipped where no OpenGL window can be opened.
#include "app/scene_registry.h"
#include "menus/saved_keys.h"
#include "platform/app/graphics_settings.h"
#include "platform/backends/desktop/desktop_backend.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using namespace th;

void menu_frames(benchmark::State& state, bool armoury) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const LogLevel shown = Log::set_terminal_level(LogLevel::warning);
    std::vector<double> ms;
    for (auto _ : state) {
        auto store = PrefStore::in_memory();
        Prefs::install(store.get());
        keys::language_selected.write(1);
        Prefs::set_int(GraphicsSettings::key, static_cast<int>(state.range(0)));
        Random::seed(7);
        Time::set_scale(1.0f);
        {
            Engine engine;
            register_game_scenes(engine);
            engine.start_scene("main_menu");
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
            if (armoury)
                engine.find_path("MenuCanvas/MainMenu/WeaponsButton")->get<Button>()->click();
            for (int frame = 0; frame < 330; ++frame) {
                if (frame == 2) window->wait_for_models();
                const auto begin = std::chrono::steady_clock::now();
                window->frame(DesktopBackend::screenshot_frame_time);
                window->finish();
                const double took = std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - begin)
                                        .count();
                if (frame >= 30) ms.push_back(took);
            }
        }
        Prefs::install(nullptr);
    }
    Log::set_terminal_level(shown);
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_WindowFrameMainMenu(benchmark::State& state) {
    menu_frames(state, false);
}
void BM_WindowFrameArmoury(benchmark::State& state) {
    menu_frames(state, true);
}

} // namespace

BENCHMARK(BM_WindowFrameMainMenu)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2);
BENCHMARK(BM_WindowFrameArmoury)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0);
