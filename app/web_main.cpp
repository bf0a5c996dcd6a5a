// The game's program in a browser page (the "web" preset). The page (platform/backends/web/page.js)
// has already loaded the game's data and the saved state from the browser's storage when this
// starts; it sets the game up as the window's program does, hands the frames to the browser and
// returns, leaving the game to live as long as the page.
//
// The page's address may carry `?seed=N` (the random draws of a run, for tests) and `?touch=1`
// (the phone's layout whatever the input) and `?sound=0` (silent: the sounds are recorded as in a
// headless run, for tests that play on a software renderer).
#include "app/desktop_figures.h"
#include "app/desktop_keys.h"
#include "app/finger.h"
#include "app/scene_registry.h"
#include "menus/store_notice.h"
#include "platform/app/game_data.h"
#include "platform/app/screen.h"
#include "platform/backends/web/web_backend.h"
#include "platform/backends/web/web_storage.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/kit/touch_joystick.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ad_network.h"
#include "platform/services/analytics_service.h"
#include "platform/services/local_purchase_service.h"
#include "platform/ui/ui_rect.h"
#include "platform/web/web_client.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

// Everything the game needs for the life of the page; never destroyed.
struct WebGame {
    std::unique_ptr<th::PrefStore> store;
    th::Engine engine;
    std::unique_ptr<th::WebClient> web;
    std::unique_ptr<th::AnalyticsService> analytics;
    std::unique_ptr<th::WebBackend> backend;
};
WebGame* game = nullptr;

} // namespace

extern "C" {
/// The saved integer under `key` (`fallback` when none), for the page and its tests.
EMSCRIPTEN_KEEPALIVE int web_pref_int(const char* key, int fallback) {
    return th::Prefs::get_int(key, fallback);
}
/// The page's frame timer: 0, the median frame time in milliseconds; 1, the frames it covers.
EMSCRIPTEN_KEEPALIVE double web_frame_stats(int which) {
    if (!game || !game->backend) return 0.0;
    return which == 0 ? game->backend->median_frame_ms() : game->backend->frames_kept();
}
/// Where a finger finds the UI element at `path` ("stick": the on-screen stick), for the page's
/// tests: `what` 0, 1 when a finger on its centre lands on it, 0 when it is covered or hidden,
/// -1 when there is no such element; 1 and 2, its centre in the canvas's pixels from the top
/// left; 3, how far the stick's knob reaches, in those pixels.
EMSCRIPTEN_KEEPALIVE double web_ui_at(const char* path, int what) {
    if (!game) return -1.0;
    th::SceneObject* o = nullptr;
    float reach = 0.0f;
    if (std::strcmp(path, "stick") == 0) {
        if (th::TouchJoystick* stick = game->engine.find_object_of_type<th::TouchJoystick>()) {
            o = &stick->object();
            reach = stick->radius;
        }
    } else {
        o = game->engine.find_path(path);
    }
    if (!o || !o->get<th::UiRect>()) return -1.0;
    const th::ScreenRect r = o->get<th::UiRect>()->screen_rect();
    const glm::vec2 c = r.centre();
    switch (what) {
    case 0:
        return th::Finger::why_not_reachable(*o).empty() ? 1.0 : 0.0;
    case 1:
        return c.x;
    case 2:
        return static_cast<double>(th::Screen::height()) - c.y;
    default:
        return reach > 0.0f ? reach : r.size().x * 0.5f;
    }
}
}

int main(int argc, char** argv) {
    std::optional<uint32_t> seed;
    bool touch = false;
    bool sound = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        if (std::strcmp(argv[i], "--touch") == 0) touch = std::strcmp(argv[i + 1], "0") != 0;
        if (std::strcmp(argv[i], "--sound") == 0) sound = std::strcmp(argv[i + 1], "0") != 0;
    }
    th::set_game_data_dir("/game/data");
    game = new WebGame;
    const bool persistent = th::WebStorage::persistent();
    if (persistent) {
        game->store = th::PrefStore::open(th::WebStorage::folder);
        th::StoreNotice::set_opening_words(game->store->notice());
    } else {
        game->store = th::PrefStore::in_memory();
        th::StoreNotice::set_opening_words("This browser does not let the game keep its saved "
                                           "state: your progress lasts until the page is closed.");
    }
    th::Prefs::install(game->store.get());

    th::Random::seed(seed ? *seed : static_cast<uint32_t>(std::random_device{}()));
    th::LocalPurchaseService::instance().set_mode(th::LocalPurchaseService::Mode::ask);
    th::AdNetwork::instance().configure(th::AdNetworkSettings{});

    th::Engine& engine = game->engine;
    game->web = std::make_unique<th::WebClient>(engine);
    th::register_game_scenes(engine);
    if (persistent)
        game->analytics = std::make_unique<th::AnalyticsService>(
            engine, th::AnalyticsService::Settings{th::WebStorage::folder, {}});

    th::DesktopOptions options;
    options.fullscreen = true;
    options.touch = touch;
    options.controls = th::game_control_paths();
    options.figures = th::game_figures();
    // The web backend opens the page's own sound device in place of the window's.
    options.sound = sound;
    std::string error;
    game->backend = th::WebBackend::open(engine, options, error);
    if (!game->backend) {
        th::log_error("the game cannot start in this page: {}", error);
        // clang-format off
        EM_ASM({ if (Module.thCannotStart) Module.thCannotStart(UTF8ToString($0)); }, error.c_str());
        // clang-format on
        return 1;
    }
    engine.start_scene(th::first_scene(engine));
    game->backend->run();
    return 0;
}
