// tarnhollow: the game's program. Chooses the backend and the run mode from the command line.
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "scenes/placeholder_scene.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <random>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Tarnhollow: a first-person shooter of enemy waves"};
    bool headless = false;
    int64_t frames = 600;
    uint32_t seed = 0;
    bool seeded = false;
    std::string data_dir;
    app.add_flag("--headless", headless, "Run without a window, at a fixed 1/60 s frame time");
    app.add_option("--frames", frames, "Frames to run headless")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", seed, "Seed of the random generator, for reproducible runs")
        ->each([&](const std::string&) { seeded = true; });
    app.add_option("--data-dir", data_dir, "Folder of the saved state (default: $XDG_DATA_HOME/tarnhollow)");
    CLI11_PARSE(app, argc, argv);

    th::Random::seed(seeded ? seed : static_cast<uint32_t>(std::random_device{}()));
    th::Engine engine;
    th::register_placeholder_scene(engine);
    if (!headless) th::log_info("the desktop window is not available in this build; running headless");
    engine.start_scene("placeholder");
    th::HeadlessBackend backend(engine);
    backend.frames(frames);
    th::log_info("ran {} frames headless", frames);
    return 0;
}
