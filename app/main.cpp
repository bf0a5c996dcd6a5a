// tarnhollow: the game's program. Chooses the backend and the run mode from the command line.
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/pref_text.h"
#include "platform/prefs/prefs.h"
#include "app/script_driver.h"
#include "platform/app/application.h"
#include "platform/app/internet_reachability.h"
#include "platform/input/pointer_dispatcher.h"
#include "app/autoplay_bot.h"
#include "app/desktop_figures.h"
#include "app/desktop_keys.h"
#include "app/scene_registry.h"
#include "platform/backends/desktop/desktop_backend.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Tarnhollow: a first-person shooter of enemy waves"};
    bool headless = false;
    int64_t frames = 600;
    uint32_t seed = 0;
    bool seeded = false;
    std::string data_dir;
    bool dump_prefs = false;
    bool full_sync = false;
    bool dev = false;
    bool offline = false;
    bool online = false;
    std::string script;
    int autoplay_levels = 3;
    std::string screenshot;
    bool fullscreen = false;
    app.add_flag("--headless", headless, "Run without a window, at a fixed 1/60 s frame time");
    app.add_option("--frames", frames, "Frames to run headless, or to render before a screenshot")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", seed, "Seed of the random generator, for reproducible runs")
        ->each([&](const std::string&) { seeded = true; });
    app.add_option("--data-dir", data_dir, "Folder of the saved state (default: $XDG_DATA_HOME/tarnhollow)");
    app.add_flag("--dump-prefs", dump_prefs,
                 "Print every saved key as key<TAB>kind<TAB>value, sorted by key, and exit");
    app.add_flag("--prefs-full-sync", full_sync,
                 "Sync the saved state to the disk at every write (survives power loss; slower)");
    app.add_option("--script", script, "Play the game headless from a script file (see docs/scripting.md)")
        ->check(CLI::ExistingFile);
    CLI::Option* autoplay =
        app.add_option("--autoplay", autoplay_levels, "A bot plays LEVELS levels from the first start (default 3)")
            ->expected(0, 1)
            ->check(CLI::PositiveNumber);
    app.add_option("--screenshot", screenshot,
                   "Render --frames frames in the window (after --script, if given) and write the last to FILE as PNG");
    app.add_flag("--fullscreen", fullscreen, "Open the window full screen (F11 switches)");
    app.add_flag("--dev", dev, "Development run: the testing mode of the first run");
    auto* off = app.add_flag("--offline", offline, "Act as if no network could be reached");
    app.add_flag("--online", online, "Act as if the network could be reached")->excludes(off);
    CLI11_PARSE(app, argc, argv);
    const bool shooting = !screenshot.empty();
    if (shooting && headless) {
        std::fprintf(stderr, "--screenshot needs the window; it cannot be taken with --headless\n");
        return 2;
    }
    if (!shooting && (!script.empty() || autoplay->count() > 0)) headless = true;

    th::PrefStore::Options store_options;
    store_options.full_sync = full_sync;
    const std::unique_ptr<th::PrefStore> store =
        th::PrefStore::open(th::data_dir("tarnhollow", data_dir), store_options);
    if (dump_prefs) {
        // One entry per line. Keys and string values escape backslash, tab, newline and carriage
        // return as \\ \t \n \r, and other control characters, U+2028/U+2029 and bytes that are not
        // UTF-8 as \xHH, so every line reads back exactly (pref_text.h).
        for (const th::PrefStore::Entry& e : store->entries())
            std::printf("%s\n", th::format_pref_entry(e).c_str());
        return 0;
    }
    th::Prefs::install(store.get());
    // Declared after the store and before the engine: behaviours saving while the engine shuts
    // down still reach the store, which is closed only after it is uninstalled.
    struct Uninstall {
        ~Uninstall() { th::Prefs::install(nullptr); }
    } uninstall;

    th::Random::seed(seeded ? seed : static_cast<uint32_t>(std::random_device{}()));
    th::Application::set_development_build(dev);
    if (offline) th::InternetReachability::force(false);
    if (online) th::InternetReachability::force(true);

    th::Engine engine;
    th::register_game_scenes(engine);
    th::HeadlessBackend backend(engine);
    // The window brings its own pointer dispatcher; one engine must never have two.
    std::unique_ptr<th::DesktopBackend> window;
    if (!headless) {
        std::string why;
        if (th::DesktopBackend::display_available(why)) {
            th::DesktopOptions options;
            options.fullscreen = fullscreen;
            options.controls = th::game_control_paths();
            options.figures = th::game_figures();
            options.sound = !shooting;
            options.open_links = !shooting;
            window = th::DesktopBackend::open(engine, options, why);
        }
        if (!window && shooting) {
            std::fprintf(stderr, "no screenshot: %s\n", why.c_str());
            return 1;
        }
        if (!window) {
            th::log_info("{}; running headless: the bot plays one level", why);
            autoplay_levels = 1;
        }
    }
    std::unique_ptr<th::PointerDispatcher> pointers;
    if (!window) pointers = std::make_unique<th::PointerDispatcher>(engine);
    engine.start_scene(th::first_scene(engine));

    if (window && shooting) {
        if (!script.empty()) {
            std::ifstream in(script);
            th::ScriptDriver driver(engine, backend, std::cout, std::cerr);
            if (const int result = driver.run(in, script); result != th::ScriptDriver::passed) return result;
        }
        std::string error;
        if (!window->screenshot(screenshot, frames, nullptr, error)) {
            std::fprintf(stderr, "no screenshot: %s\n", error.c_str());
            return 1;
        }
        th::log_info("screenshot of {} frames written to {}", frames, screenshot);
        return 0;
    }
    if (window) {
        window->run();
        return 0;
    }
    if (!script.empty()) {
        std::ifstream in(script);
        th::ScriptDriver driver(engine, backend, std::cout, std::cerr);
        return driver.run(in, script);
    }
    if (autoplay->count() > 0 || !headless) {
        th::AutoplayBot bot(engine, backend, std::cout);
        const int won = bot.play(autoplay_levels);
        return won > 0 ? 0 : 1;
    }
    backend.frames(frames);
    th::log_info("ran {} frames headless", frames);
    return 0;
}
