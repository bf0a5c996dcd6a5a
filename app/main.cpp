// tarnhollow: the game's program. Reads the command line (command_line.h), then runs one of its
// modes: the window, a screenshot, a script, the bot, a number of headless frames, or a listing
// of the saved state.
#include "ads/get_data_from_server.h"
#include "app/autoplay_bot.h"
#include "app/balance_compare.h"
#include "app/balance_study.h"
#include "app/command_line.h"
#include "app/desktop_figures.h"
#include "app/desktop_keys.h"
#include "app/memory_log.h"
#include "app/replay_session.h"
#include "app/run_seed.h"
#include "app/scene_registry.h"
#include "app/script_driver.h"
#include "menus/store_notice.h"
#include "platform/app/application.h"
#include "platform/app/clock.h"
#include "platform/app/game_data.h"
#include "platform/app/internet_reachability.h"
#include "platform/audio/clip_loader.h"
#include "platform/backends/desktop/desktop_backend.h"
#include "platform/backends/desktop/sdl_event_file.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/local_file.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/temp_folder.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/pref_text.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/saving_retry.h"
#include "platform/services/ad_network.h"
#include "platform/services/analytics_service.h"
#include "platform/services/local_purchase_service.h"
#include "platform/services/remote_config.h"
#include "platform/web/web_client.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

namespace {

int run_script(th::Engine& engine, th::HeadlessBackend& backend, const std::string& script) {
    const th::LocalFileText read = th::read_local_file(script, th::ScriptDriver::max_script_bytes);
    if (!read) {
        std::fprintf(stderr, "tarnhollow: cannot read the script %s\n", read.error.c_str());
        return th::ScriptDriver::cannot_run;
    }
    std::istringstream in(read.text);
    th::ScriptDriver driver(engine, backend, std::cout, std::cerr);
    return driver.run(in, script);
}

/// Writes to the saved state that failed this run; the run fails with `not_saved` when any did, or
/// when the store could not be opened for writing at all.
int failed_saves = 0;

/// Tells at the end of the run how saving went when a write failed, and notes it for the exit
/// status.
void note_saving(th::PrefStore& store) {
    if (!store.keeps_changes()) {
        // Told as the store opened (and on the first screen), and again as the run ends.
        failed_saves = std::max(1, store.failed_writes());
        std::fprintf(stderr, "tarnhollow: saving failed this run: %s\n",
                     store.notice().empty() ? "the saved state could not be opened"
                                            : store.notice().c_str());
        return;
    }
    if (store.failed_writes() == 0) return;
    failed_saves = store.failed_writes();
    store.save_unsaved();
    const size_t lost = store.unsaved();
    std::fprintf(
        stderr, "tarnhollow: %d %s to the saved state %s failed this run (%s); %s\n", failed_saves,
        failed_saves == 1 ? "write" : "writes", store.path().string().c_str(),
        store.last_failure().c_str(),
        lost == 0 ? "every change was saved later"
                  : fmt::format("changes to {} {} are not saved", lost, lost == 1 ? "key" : "keys")
                        .c_str());
}

} // namespace

/// The program; `replay` outlives it, so a record written as the run ends can still fail it.
static int run(int argc, char** argv, th::ReplaySession& replay) {
    th::CommandLine cl;
    if (const auto status = th::CommandLine::parse(argc, argv, cl, std::cout, std::cerr))
        return *status;
    if (cl.debug)
        th::Log::set_terminal_level(th::LogLevel::debug);
    else if (cl.verbose)
        th::Log::set_terminal_level(th::LogLevel::info);
    // --record and --replay (app/replay_session.h): a replay turns the command line into the
    // record's.
    if (const auto status = replay.prepare(argc, argv, cl, std::cerr)) return *status;
    if (!cl.game_data.empty()) th::set_game_data_dir(cl.game_data);
    // A study forks its players from here, before the game has started anything.
    if (!cl.compare.empty())
        return th::BalanceCompare::run(cl.compare.at(0), cl.compare.at(1), cl.out, std::cerr);
    if (!cl.merge.empty()) {
        std::vector<std::filesystem::path> shards(cl.merge.begin(), cl.merge.end());
        return th::BalanceStudy::merge(shards, cl.out, std::cerr);
    }
    if (cl.balance) {
        th::BalanceOptions study;
        study.players = *cl.balance;
        study.levels = cl.balance_levels;
        study.jobs = cl.jobs;
        study.out = cl.out;
        study.seed = cl.seed.value_or(1);
        study.shard = cl.shard;
        study.shards = cl.shards;
        return th::BalanceStudy::run(study, std::cerr);
    }

    th::PrefStore::Options store_options;
    store_options.full_sync = cl.full_sync;
    if (cl.dump_prefs) {
        // Dumping only reads: the folder is neither created nor changed, a damaged store only told.
        store_options.read_only = true;
        const std::unique_ptr<th::PrefStore> store =
            th::PrefStore::open(th::data_dir("tarnhollow", cl.data_dir, false), store_options);
        // One entry per line. Keys and string values escape backslash, tab, newline and carriage
        // return as \\ \t \n \r, and other control characters, U+2028/U+2029 and bytes that are not
        // UTF-8 as \xHH, so every line reads back exactly (pref_text.h).
        const std::vector<th::PrefStore::Entry> entries = store->entries();
        for (const th::PrefStore::Entry& e : entries)
            std::printf("%s\n", th::format_pref_entry(e).c_str());
        if (entries.empty() && store->notice().empty()) {
            const std::string said =
                store->path().empty() ? "there is no saved state in " +
                                            th::data_dir("tarnhollow", cl.data_dir, false).string()
                                      : "the saved state at " + store->path().string() +
                                            " is empty: nothing has been saved in it yet";
            std::fprintf(stderr, "tarnhollow: %s\n", said.c_str());
        }
        return store->notice().empty() ? 0 : 1;
    }

    // The run mode. A script or the bot runs headless unless a screenshot is asked for.
    const bool shooting = !cl.screenshot.empty();
    bool headless = cl.headless || (!shooting && (!cl.script.empty() || cl.autoplay));
    // Nothing is heard headless: clips are read for their lengths only.
    th::ClipLoader::set_lengths_only(headless);
    int autoplay_levels = cl.autoplay.value_or(0);
    bool demo = false;
    std::string why_no_window;
    if (!headless && !th::DesktopBackend::display_available(why_no_window)) {
        if (shooting || !cl.input_events.empty()) {
            std::fprintf(stderr, "%s: %s\n", shooting ? "no screenshot" : "no window",
                         why_no_window.c_str());
            return 1;
        }
        // Where there is no display the bot plays the demo level, on a data folder of its own.
        demo = true;
        headless = true;
        th::ClipLoader::set_lengths_only(true);
        autoplay_levels = 1;
    }
    // The demo played where there is no display has a data folder for this run only, removed when
    // it ends: it never touches the player's saved state.
    std::unique_ptr<th::TempFolder> throwaway;
    std::filesystem::path data_folder = cl.data_dir;
    if (demo && cl.data_dir.empty()) {
        throwaway = std::make_unique<th::TempFolder>("tarnhollow-demo");
        data_folder = throwaway->path();
    }
    if (demo)
        th::log_warning("{}; running headless: the bot plays the demo level (saved state in {})",
                        why_no_window,
                        data_folder.empty() ? std::string("memory") : data_folder.string());

    // The demo without a folder of its own keeps everything in memory; every other run has a data
    // folder.
    const bool in_memory = demo && data_folder.empty();
    const std::filesystem::path folder =
        in_memory ? std::filesystem::path() : th::data_dir("tarnhollow", data_folder);
    std::unique_ptr<th::PrefStore> store =
        in_memory ? th::PrefStore::in_memory() : th::PrefStore::open(folder, store_options);
    // What the store said as it opened (a damaged file moved aside, a run from memory only) is
    // also told on the first screen.
    th::StoreNotice::set_opening_words(store->notice());
    if (!store->memory_only()) th::log_info("saved state: {}", store->path().string());
    th::Prefs::install(store.get());
    // Declared after the store and before the engine: behaviours saving while the engine shuts
    // down still reach the store, which is closed only after it is uninstalled. Whether saving
    // failed is known only then, after the last write.
    struct Uninstall {
        th::PrefStore& store;
        bool kept; // a run meant to keep its saved state (not the demo's from memory)
        ~Uninstall() {
            th::Prefs::install(nullptr);
            if (kept) note_saving(store);
        }
    } uninstall{*store, !in_memory};

    th::RunSeed::apply(cl.seed ? *cl.seed : static_cast<uint32_t>(std::random_device{}()));
    th::Application::set_development_build(cl.dev);
    if (cl.offline) th::InternetReachability::force(false);
    if (cl.online) th::InternetReachability::force(true);
    // Headless runs have nobody to confirm a purchase; in the window the player is asked.
    th::LocalPurchaseService::instance().set_mode(
        th::LocalPurchaseService::mode_named(cl.purchase_answer)
            .value_or(headless ? th::LocalPurchaseService::Mode::approve
                               : th::LocalPurchaseService::Mode::ask));

    // The ad network and the remote configuration read their settings from the data folder, or
    // where it has none from the player's settings folder ($XDG_CONFIG_HOME/tarnhollow); the
    // command line has the last word. A replay has its record's files alone.
    th::AdNetworkSettings ads;
    if (!in_memory) {
        const std::filesystem::path config =
            replay.replaying() ? std::filesystem::path() : th::config_dir("tarnhollow");
        ads = th::AdNetworkSettings::read_file(th::settings_file(folder, config, "ad_network.toml"),
                                               ads);
        th::RemoteConfig::instance().use_file(
            th::settings_file(folder, config, "remote_config.toml"));
    }
    if (cl.ad_fill) ads.fill_rate = *cl.ad_fill;
    if (cl.ad_latency) ads.load_latency = *cl.ad_latency;
    if (cl.ad_duration) ads.show_duration = *cl.ad_duration;
    if (cl.ad_result) ads.result = *th::ad_show_state_from(*cl.ad_result);
    th::AdNetwork::instance().configure(ads);
    if (!cl.remote_config.empty()) th::RemoteConfig::instance().use_url(cl.remote_config);
    if (cl.date) th::Clock::set_today(th::Clock::parse(*cl.date));

    th::Engine engine;
    // Changes the disk refused are written again every few seconds until it takes them.
    th::SavingRetry saving_retry(engine);
    // Web requests of the game (the remote configuration among them) answer at frame starts.
    th::WebClient web(engine);
    th::register_game_scenes(engine);
    th::HeadlessBackend backend(engine);
    if (!cl.promo_site.empty())
        th::Get_Data_From_Server::promo_site_override =
            cl.promo_site.back() == '/' ? cl.promo_site : cl.promo_site + "/";
    // The analytics service lives as long as the engine whose frames it posts in.
    std::unique_ptr<th::AnalyticsService> analytics;
    if (!in_memory)
        analytics = std::make_unique<th::AnalyticsService>(
            engine, th::AnalyticsService::Settings{folder, cl.analytics_url});
    // The window brings its own pointer dispatcher; one engine must never have two.
    std::unique_ptr<th::DesktopBackend> window;
    std::unique_ptr<th::SdlEventFile> input_events;
    if (!cl.input_events.empty()) {
        std::string error;
        input_events = th::SdlEventFile::load(cl.input_events, error);
        if (!input_events) {
            std::fprintf(stderr, "tarnhollow: %s\n", error.c_str());
            return th::CommandLine::usage_error;
        }
    }
    if (!headless) {
        th::DesktopOptions options;
        options.fullscreen = cl.fullscreen;
        options.touch = cl.touch;
        options.controls = th::game_control_paths();
        options.figures = th::game_figures();
        options.sound = !shooting;
        options.open_links = !shooting;
        options.events = input_events.get();
        std::string error;
        window = th::DesktopBackend::open(engine, options, error);
        if (!window) {
            std::fprintf(stderr, "%s: %s\n", shooting ? "no screenshot" : "no window",
                         error.c_str());
            return 1;
        }
    }
    std::unique_ptr<th::PointerDispatcher> pointers;
    if (!window) pointers = std::make_unique<th::PointerDispatcher>(engine);
    const auto record_ending =
        replay.attach(engine, cl.script, autoplay_levels, throwaway != nullptr);
    engine.start_scene(th::first_scene(engine));
    if (replay.replaying()) return replay.play(engine, backend, std::cout, std::cerr);

    if (shooting) {
        if (!cl.script.empty())
            if (const int result = run_script(engine, backend, cl.script);
                result != th::ScriptDriver::passed)
                return result;
        std::string error;
        if (!window->screenshot(cl.screenshot, cl.frames, nullptr, error)) {
            std::fprintf(stderr, "no screenshot: %s\n", error.c_str());
            return 1;
        }
        th::log_info("screenshot of {} frames written to {}", cl.frames, cl.screenshot);
        return 0;
    }
    if (window) {
        window->run();
        return input_events && !input_events->failure().empty() ? 1 : 0;
    }
    if (!cl.script.empty()) return run_script(engine, backend, cl.script);
    if (autoplay_levels > 0) {
        th::AutoplayBot bot(engine, backend, std::cout);
        th::MemoryLog memory;
        if (!cl.memory_log.empty()) {
            std::string error;
            if (!memory.open(cl.memory_log, error)) {
                std::fprintf(stderr, "tarnhollow: %s\n", error.c_str());
                return 1;
            }
            bot.on_level_start = [&memory](int level) { memory.level_started(level); };
        }
        bot.play(autoplay_levels);
        if (!memory.failure().empty()) {
            std::fprintf(stderr, "tarnhollow: %s\n", memory.failure().c_str());
            return 1;
        }
        // Lost levels count as played; a bot that could not go on (it said why) fails the run.
        return bot.levels_played() == autoplay_levels ? 0 : 1;
    }
    backend.frames(cl.frames);
    th::log_info("ran {} frames headless", cl.frames);
    return 0;
}

int main(int argc, char** argv) {
    // --record and --replay (app/replay_session.h): a replay turns the command line into the
    // record's.
    th::ReplaySession replay;
    const int status = run(argc, argv, replay);
    if (replay.record_failed()) return status == 0 ? 1 : status;
    if (failed_saves > 0 && status == 0) return th::CommandLine::not_saved;
    return status;
}
