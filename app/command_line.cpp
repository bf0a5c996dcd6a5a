/*
 * Reads the program's arguments into a CommandLine and either lets the program go on or gives the
 * status to exit with. Flags are declared in add_flags, and those that need converting bind to a
 * text in Checks instead of their final field. Once CLI11 has accepted the line, the queued checks
 * run in order to convert values, test ranges and refuse flags that don't go together. Errors from
 * CLI11 and from the checks end in the same usage message. Fields are filled as the work goes on,
 * so after a failure the CommandLine may be half filled.
 */
#include "app/command_line.h"

#include "platform/app/build_identity.h"
#include "platform/app/clock.h"
#include "platform/services/ad_network.h"

#include "platform/app/game_data.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

namespace th {

namespace {

/// A usage mistake found after CLI11 has read the line, said in words.
struct Mistake {
    // The type derives from nothing, so a handler for std::exception would not catch it; checks
    // have to run inside the try block of parse, which has a handler for it.
    std::string message;
};

/// Reads `text` as a whole number from `min` to `max`; `name` and `what` make the message.
int64_t whole_number(const std::string& name, const std::string& text, int64_t min, int64_t max,
                     const char* what) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces, accepts no plus sign and ignores the locale. It stops at the
    // first character it can't use, so "12x" leaves p short of the end and is refused, as is
    // "1e3". A number too large for 64 bits comes back as an error in ec.
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end || v < min || v > max)
        throw Mistake{name + " must be " + what};
    return v;
}

/// Reads `text` as a number from `min` to `max`; `name` and `what` make the message.
float real_number(const std::string& name, const std::string& text, double min, double max,
                  const char* what) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // The range test is written as a negated "inside" because from_chars also reads "nan": each
    // comparison with NaN is false, so this form refuses it, where v < min || v > max would let it
    // pass.
    if (text.empty() || ec != std::errc() || p != end || !(v >= min && v <= max))
        throw Mistake{name + " must be " + what};
    return static_cast<float>(v);
}

/// Numbers are read as text and checked after the parse (`after`, in order), so a mistake is
/// told in words.
struct Checks {
    // The options and the closures in `after` hold references to these strings, so a Checks must
    // stay alive and in place until the last check has run.
    std::string frames_text, seed_text, autoplay_text;
    std::string ad_result_text, date_text;
    // The texts of the number flags `real_option` adds (a deque keeps each one in its place).
    std::deque<std::string> real_texts;
    // These four are converted by one shared check, since whether they are allowed depends on
    // which kind of study was asked for.
    std::string balance_text, levels_text, jobs_text, shard_text;
    // The order is a rule: a check may read a field that an earlier one fills, as --memory-log and
    // --input-events do with c.autoplay.
    std::vector<std::function<void()>> after;
};

/// A flag whose value is a number from `min` to `max`, read into `out` once the parse is done.
void real_option(CLI::App& app, Checks& checks, const std::string& name, std::optional<float>& out,
                 double min, double max, const char* what, const std::string& help,
                 const std::string& type) {
    std::string& text = checks.real_texts.emplace_back();
    CLI::Option* option = app.add_option(name, text, help)->type_name(type);
    // The closure runs after this function has returned, so name and the limits are copied into
    // it. `out` and `text` are kept by reference, as they belong to the caller's objects.
    checks.after.push_back([&out, &text, option, name, min, max, what] {
        // A flag that was not given leaves the optional as it was, so an unset value stays
        // distinct from one typed equal to the default.
        if (option->count() > 0) out = real_number(name, text, min, max, what);
    });
}

// One statement per flag (with its check after it when it has one), in the order of --help.
void add_flags(CLI::App& app, CommandLine& c, Checks& checks) {
    // The closures capture these aliases by reference, which reaches the strings inside `checks`
    // and not this function's frame, so they stay valid after add_flags returns.
    std::string& frames_text = checks.frames_text;
    std::string& seed_text = checks.seed_text;
    std::string& autoplay_text = checks.autoplay_text;
    // Starting from the default as text lets the check below run without asking whether the flag
    // was given: an untouched value converts back to itself.
    frames_text = std::to_string(c.frames);

    app.add_flag("--verbose", c.verbose,
                 "Also show the informational lines of the log on the terminal");
    app.add_flag("--debug", c.debug,
                 "Show every line of the log on the terminal, the debugging lines too");

    app.add_flag("--headless", c.headless, "Run without a window, at a fixed 1/60 s frame time");

    app.add_option("--frames", frames_text,
                   "Frames to run headless, or to render before a screenshot (default 600)")
        ->type_name("N");
    checks.after.push_back([&c, &frames_text] {
        c.frames = whole_number("--frames", frames_text, 0, std::numeric_limits<int32_t>::max(),
                                "a whole number of at least 0");
    });

    CLI::Option* seed =
        app.add_option("--seed", seed_text, "Seed of the random generator, for reproducible runs")
            ->type_name("S");
    checks.after.push_back([&c, seed, &seed_text] {
        if (seed->count() == 0) return;
        // Parsed as 64 bits and range-checked before it is narrowed, so 4294967295 is accepted and
        // 4294967296 is refused where a bare cast would wrap it to 0.
        c.seed = static_cast<uint32_t>(whole_number("--seed", seed_text, 0,
                                                    std::numeric_limits<uint32_t>::max(),
                                                    "a whole number from 0 to 4294967295"));
    });

    CLI::Option* data_dir =
        app.add_option("--data-dir", c.data_dir,
                       "Folder of the saved state (default: $XDG_DATA_HOME/tarnhollow)")
            ->type_name("DIR");
    checks.after.push_back([&c, data_dir] {
        // An empty name would quietly mean the player's own folder.
        if (data_dir->count() > 0 && c.data_dir.empty())
            throw Mistake{"--data-dir must name a folder"};
    });

    app.add_option("--game-data", c.game_data,
                   "Folder of the game's own data (levels.toml, clips), instead of the one "
                   "installed with the game")
        ->type_name("DIR");
    checks.after.push_back([&c] {
        // Unlike --data-dir, an empty name here counts as not given and is let through.
        if (!c.game_data.empty() && !holds_game_data(c.game_data))
            throw Mistake{"--game-data: " + c.game_data +
                          " is not a folder of the game's data (it has no levels.toml)"};
    });

    app.add_flag("--dump-prefs", c.dump_prefs,
                 "Print every saved key as key<TAB>kind<TAB>value, sorted by key, and exit");

    app.add_flag("--prefs-full-sync", c.full_sync,
                 "Sync the saved state to the disk at every write (survives power loss; slower)");

    app.add_option("--script", c.script,
                   "Play the game headless from a script file (see docs/scripting.md)")
        ->type_name("FILE");
    checks.after.push_back([&c] {
        // With an error_code the file test doesn't throw. A filesystem exception would pass by the
        // handlers in parse; this way a path that cannot be examined is reported as no file, and
        // so is a folder.
        std::error_code ec;
        if (!c.script.empty() && !std::filesystem::is_regular_file(c.script, ec))
            throw Mistake{"--script: there is no file " + c.script};
    });

    app.add_option(
           "--record", c.record,
           "Write the run to FILE (seed, settings, flags and every input per frame) for --replay")
        ->type_name("FILE");
    app.add_option("--replay", c.replay,
                   "Play a run written by --record back headless and check it")
        ->type_name("FILE");

    // The value may be left out: a bare --autoplay is counted but leaves its text empty, which the
    // check turns into 3 levels.
    CLI::Option* autoplay =
        app.add_option("--autoplay", autoplay_text,
                       "A bot plays LEVELS levels from the first start (default 3)")
            ->expected(0, 1)
            ->type_name("[LEVELS]");
    checks.after.push_back([&c, autoplay, &autoplay_text] {
        if (autoplay->count() == 0) return;
        // The minimum of 1 also matters to later checks, which take a nonzero c.autoplay to mean
        // that a bot is playing.
        c.autoplay = autoplay_text.empty()
                         ? 3
                         : static_cast<int>(whole_number("--autoplay", autoplay_text, 1, 1000000,
                                                         "a whole number of levels, at least 1"));
    });

    app.add_option("--memory-log", c.memory_log,
                   "With --autoplay: write the resident memory and the heap in use as each level "
                   "starts to FILE (CSV)")
        ->type_name("FILE");
    // Has to stay behind the check of --autoplay. Queued before it, this would find c.autoplay
    // still unset and refuse a correct line.
    checks.after.push_back([&c] {
        if (!c.memory_log.empty() && !c.autoplay)
            throw Mistake{"--memory-log goes with --autoplay"};
    });

    app.add_option("--screenshot", c.screenshot,
                   "Render --frames frames in the window (after --script, if given) and write the "
                   "last to FILE as PNG")
        ->type_name("FILE");
    checks.after.push_back([&c] {
        if (!c.screenshot.empty() && c.headless)
            throw Mistake{"--screenshot needs the window; it cannot be taken with --headless"};
    });

    app.add_flag("--fullscreen", c.fullscreen, "Open the window full screen (F11 switches)");
    app.add_flag("--touch", c.touch,
                 "The phone's layout in the window: the touch controls drawn, the mouse a finger");
    app.add_option("--input-events", c.input_events,
                   "Feed the window a player's clicks, taps and keys from FILE through its event "
                   "queue (tests; "
                   "docs/replay.md)")
        ->type_name("FILE");
    checks.after.push_back([&c] {
        if (c.input_events.empty()) return;
        // The plain flags were filled by CLI11 during the parse, but c.autoplay only by its own
        // check, so this one too must come after it.
        if (c.headless || !c.script.empty() || c.autoplay || !c.screenshot.empty() ||
            !c.replay.empty())
            throw Mistake{"--input-events plays in the window; it cannot go with --headless, "
                          "--script, --autoplay, "
                          "--screenshot or --replay"};
    });

    app.add_flag("--dev", c.dev, "Development run: the testing mode of the first run");

    CLI::Option* offline =
        app.add_flag("--offline", c.offline, "Act as if no network could be reached");
    // CLI11 itself refuses the two together, during the parse. With neither given both fields keep
    // their initial values, so "not said" can be told from either answer.
    app.add_flag("--online", c.online, "Act as if the network could be reached")->excludes(offline);

    real_option(app, checks, "--ad-fill", c.ad_fill, 0.0, 1.0, "a number from 0 to 1",
                "Share of the ad network's load requests that are filled, 0 to 1 (default 1)",
                "RATE");
    real_option(app, checks, "--ad-latency", c.ad_latency, 0.0, 600.0, "from 0 to 600 seconds",
                "Seconds the ad network takes to answer a request (default 0.5)", "SECONDS");
    real_option(app, checks, "--ad-duration", c.ad_duration, 0.0, 600.0, "from 0 to 600 seconds",
                "Seconds an interstitial or rewarded video lasts (default 5)", "SECONDS");
    CLI::Option* result =
        app.add_option("--ad-result", checks.ad_result_text,
                       "How an ad's show ends: completed, skipped or failed (default completed)")
            ->type_name("STATE");
    checks.after.push_back([&c, result, &checks] {
        if (result->count() == 0) return;
        // The parsed state serves only as a test; what is kept is the text, and c.ad_result is not
        // touched unless the word is a known one.
        if (!ad_show_state_from(checks.ad_result_text))
            throw Mistake{"--ad-result must be completed, skipped or failed"};
        c.ad_result = checks.ad_result_text;
    });

    app.add_option(
           "--remote-config", c.remote_config,
           "Fetch the remote configuration (\"Priority\") from this http(s) address instead of "
           "remote_config.toml in the data folder")
        ->type_name("URL");
    checks.after.push_back([&c] {
        if (c.remote_config.empty()) return;
        if (c.remote_config.rfind("http://", 0) != 0 && c.remote_config.rfind("https://", 0) != 0)
            throw Mistake{"--remote-config must be an http:// or https:// address"};
    });

    CLI::Option* date =
        app.add_option("--date", checks.date_text, "Play as if today were this day (YYYY-MM-DD)")
            ->type_name("YYYY-MM-DD");
    checks.after.push_back([&c, date, &checks] {
        if (date->count() == 0) return;
        // The day is parsed here so that a mistake stops the program at once with a message; the
        // field keeps the text as typed.
        if (!Clock::parse(checks.date_text))
            throw Mistake{"--date must be a real day written YYYY-MM-DD"};
        c.date = checks.date_text;
    });

    app.add_option("--promo-site", c.promo_site,
                   "Root address of the promotion site the game's own ads are fetched from")
        ->type_name("URL");
    app.add_option("--analytics-url", c.analytics_url,
                   "Also post the analytics events in batches to this collector")
        ->type_name("URL");
    checks.after.push_back([&c] {
        // Pointers let one loop test both fields as they stand after the parse. The first bad
        // address is the one reported, and an empty one means the flag was not used.
        for (const auto& [flag, url] : {std::pair{"--promo-site", &c.promo_site},
                                        std::pair{"--analytics-url", &c.analytics_url}})
            if (!url->empty() && url->rfind("http://", 0) != 0 && url->rfind("https://", 0) != 0)
                throw Mistake{std::string(flag) + " must be an http:// or https:// address"};
    });

    // A balancing study (docs/balancing.md).
    CLI::Option* balance = app.add_option("--balance", checks.balance_text,
                                          "A balancing study: PLAYERS bot players of varied skill "
                                          "play --levels levels each from a "
                                          "fresh saved state; the report goes to --out")
                               ->type_name("PLAYERS");
    CLI::Option* levels = app.add_option("--levels", checks.levels_text,
                                         "Levels each player of a study plays (default 10)")
                              ->type_name("N");
    CLI::Option* jobs =
        app.add_option("--jobs", checks.jobs_text,
                       "Worker processes a study runs at a time (default: one per core)")
            ->type_name("J");
    CLI::Option* shard =
        app.add_option(
               "--shard", checks.shard_text,
               "Play only the I-th of N shards of the study (every N-th player from the I-th)")
            ->type_name("I/N");
    // The -1 removes the upper limit, so the words after --merge are taken as folders until the
    // next flag.
    CLI::Option* merge =
        app.add_option("--merge", c.merge,
                       "Build one report in --out from the folders of a study's shards")
            ->type_name("DIR...")
            ->expected(1, -1);
    // Exactly two folders, and their order counts: the first is A, the study that B is measured
    // against. CLI11 reports any other number as an error.
    CLI::Option* compare = app.add_option("--compare", c.compare,
                                          "A report in --out of study B against study A: per level "
                                          "the change in win rate, time and "
                                          "coins, with confidence intervals")
                               ->type_name("A B")
                               ->expected(2);
    // Not marked as required for CLI11, because an ordinary game has no use for it; the check
    // below asks for it when a study, merge or comparison is run.
    app.add_option("--out", c.out,
                   "The new folder a study, a merge or a comparison writes its report to")
        ->type_name("DIR");
    // One check covers the whole group because its flags depend on each other. It settles first
    // which of the three modes is meant, then whether there is a folder to write to, and converts
    // numbers last, so a wrong combination is reported before a wrong number.
    checks.after.push_back([&c, balance, levels, jobs, shard, merge, compare, &checks] {
        if (balance->count() == 0 && merge->count() == 0 && compare->count() == 0) {
            if (levels->count() + jobs->count() + shard->count() > 0)
                throw Mistake{"--levels, --jobs and --shard belong to a study (--balance PLAYERS)"};
            return;
        }
        // count() tells how many values an option received, so --compare A B alone counts 2.
        // Turning each count into yes or no first makes the sum the number of modes asked for.
        if ((balance->count() > 0) + (merge->count() > 0) + (compare->count() > 0) > 1)
            throw Mistake{"--balance, --merge and --compare are run one at a time"};
        if (c.out.empty())
            throw Mistake{"a study writes its report to a new folder: give it with --out DIR"};
        if (merge->count() > 0 || compare->count() > 0) {
            if (levels->count() + jobs->count() + shard->count() > 0)
                throw Mistake{"--levels, --jobs and --shard belong to a study (--balance PLAYERS)"};
            return;
        }
        // Reached only with --balance, so after a merge or comparison c.balance and the settings
        // below keep their initial values.
        c.balance = static_cast<int>(whole_number("--balance", checks.balance_text, 1, 1000000,
                                                  "a whole number of players, at least 1"));
        if (levels->count() > 0)
            c.balance_levels = static_cast<int>(whole_number(
                "--levels", checks.levels_text, 1, 40, "a whole number of levels from 1 to 40"));
        if (jobs->count() > 0)
            c.jobs = static_cast<int>(
                whole_number("--jobs", checks.jobs_text, 1, 256, "a whole number from 1 to 256"));
        if (shard->count() > 0) {
            // Splits at the first slash: "1/4" gives N = 4 and I = 1. In "1/2/3" the part after it
            // is "2/3", which is refused as not a whole number.
            const size_t slash = checks.shard_text.find('/');
            if (slash == std::string::npos) throw Mistake{"--shard must be I/N, for example 0/4"};
            c.shards = static_cast<int>(whole_number("--shard", checks.shard_text.substr(slash + 1),
                                                     1, 100000, "I/N with N at least 1"));
            c.shard = static_cast<int>(whole_number("--shard", checks.shard_text.substr(0, slash),
                                                    0, c.shards - 1, "I/N with I from 0 to N-1"));
        }
    });

    // The word is tested by CLI11 during the parse, so a wrong one arrives as a ParseError and not
    // as a Mistake. The test is skipped when the flag is absent.
    app.add_option("--purchase-answer", c.purchase_answer,
                   "How purchases are answered: ask (confirm in the window; the default there), "
                   "approve (the "
                   "default headless), decline or fail")
        ->check(CLI::IsMember({"ask", "approve", "decline", "fail"}));
}

} // namespace

// An empty result means the program should go on with `into`. Otherwise it holds the exit status:
// 0 once help or the version has been printed to `out`, usage_error once a mistake has been told
// on `err`.
std::optional<int> CommandLine::parse(int argc, const char* const* argv, CommandLine& into,
                                      std::ostream& out, std::ostream& err) {
    CLI::App app{"Tarnhollow: a first-person shooter of enemy waves"};
    // Without a fixed name CLI11 takes it from argv[0], and the help text would change with the
    // way the program was started.
    app.name("tarnhollow");
    const std::string& build = BuildIdentity::build_id();
    app.set_version_flag("--version",
                         "tarnhollow " + BuildIdentity::version() +
                             (build.empty() ? std::string() : " (build " + build + ")"),
                         "Print the version and the build id, and exit");
    Checks checks;
    add_flags(app, into, checks);
    // Returns the status as well as writing the message, so a handler can report and leave in one
    // statement.
    auto usage = [&](const std::string& message) {
        err << "tarnhollow: " << message << "\n(tarnhollow --help lists every flag)\n";
        return usage_error;
    };
    try {
        app.parse(argc, argv);
        // Runs only when the parse did not throw. A request for help therefore wins over a bad
        // number on the same line: with --help --frames abc the help is printed and the text "abc"
        // is never looked at.
        for (const auto& check : checks.after)
            check();
    } catch (const CLI::CallForHelp&) {
        // CLI11 signals help and version by throwing types derived from ParseError, so their
        // handlers have to stand before the general one, or asking for help would end as a usage
        // error.
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& e) {
        return usage(e.what());
    } catch (const Mistake& m) {
        return usage(m.message);
    }
    return std::nullopt;
}

} // namespace th
