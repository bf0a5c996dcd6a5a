#pragma once
// The program's command line: every flag, its help line and its checks, in one place. A new flag
// is one field below and one statement in command_line.cpp's `add_flags` (keep both in the order
// of `--help`).
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace th {

struct CommandLine {
    /// How much the terminal shows: warnings and errors, plus the info lines (--verbose), plus
    /// the debug lines (--debug).
    bool verbose = false;
    bool debug = false;
    bool headless = false;
    int64_t frames = 600;
    std::optional<uint32_t> seed;
    std::string data_dir;
    std::string game_data;
    bool dump_prefs = false;
    bool full_sync = false;
    std::string script;
    /// A record of the run to write (seed, settings, flags, every input per frame), and a record
    /// to play back headless (app/replay_session.h).
    std::string record;
    std::string replay;
    /// Levels the bot plays, when --autoplay was given.
    std::optional<int> autoplay;
    /// A CSV file the bot's run writes its memory to as each level starts (app/memory_log.h).
    std::string memory_log;
    std::string screenshot;
    bool fullscreen = false;
    /// The phone's layout in the window (touch controls drawn, the mouse a finger).
    bool touch = false;
    /// Player input for the window from a file, through SDL's event queue (tests).
    std::string input_events;
    bool dev = false;
    bool offline = false;
    bool online = false;
    /// The ad network's behaviour, over its settings file (ad_network.toml in the data folder).
    std::optional<float> ad_fill;
    std::optional<float> ad_latency;
    std::optional<float> ad_duration;
    /// "completed", "skipped" or "failed".
    std::optional<std::string> ad_result;
    /// An http(s) address the remote configuration is fetched from (else remote_config.toml in the
    /// data folder).
    std::string remote_config;
    /// Today's date for the whole run, "YYYY-MM-DD".
    std::optional<std::string> date;
    /// Promotion site root instead of the account's own.
    std::string promo_site;
    /// Collector the analytics events are also posted to.
    std::string analytics_url;
    /// A balancing study: bot players, levels each, worker processes at a time, the report's
    /// folder, the shard of the study to play ("I/N" read into shard and shards).
    std::optional<int> balance;
    int balance_levels = 10;
    /// 0: one worker per core.
    int jobs = 0;
    std::string out;
    int shard = 0;
    int shards = 1;
    /// Shard folders to build one report from (into `out`).
    std::vector<std::string> merge;
    /// Two study folders, A then B: a report of B against A (into `out`).
    std::vector<std::string> compare;
    /// How the local purchase store answers: "ask" (the player confirms in the window),
    /// "approve", "decline" or "fail"; empty for the default (ask in the window, approve headless).
    std::string purchase_answer;

    /// Exit status of every usage error.
    static constexpr int usage_error = 2;
    /// Exit status of a run that played as asked but whose saved state could not all be written.
    static constexpr int not_saved = 3;
    /// Reads `argv`. Returns an exit status when the program should end here: 0 after --help,
    /// `usage_error` after a mistake, with the message written to `out` or `err`.
    static std::optional<int> parse(int argc, const char* const* argv, CommandLine& into,
                                    std::ostream& out, std::ostream& err);
};

} // namespace th
