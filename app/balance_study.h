#pragma once
// A balancing study: PLAYERS bot players, each with a skill profile of its own (BotProfile), play
// LEVELS levels each from a fresh saved state, on JOBS worker processes at a time, and the report
// is written to a new folder (BalanceReport). Every player runs in a process forked from a program
// that has not started the game yet, so players never share state and a study's rows do not
// depend on how it was split: `--shard I/N` plays every N-th player from the I-th, and merging the
// shards' folders gives the report of the whole study.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace th {

struct BalanceOptions {
    int players = 0;
    int levels = 0;
    /// Worker processes at a time; 0 for one per core this process may run on.
    int jobs = 0;
    std::filesystem::path out;
    uint32_t seed = 1;
    int shard = 0;
    int shards = 1;
};

class BalanceStudy {
  public:
    static constexpr int ok = 0;
    /// Some player could not finish its levels (the bot got stuck); the rows it played are kept.
    static constexpr int incomplete = 1;
    static constexpr int usage_error = 2;

    /// Plays the study (or its shard) and writes its folder; progress goes to `err` as a bar when
    /// it is a terminal. Returns one of the statuses above.
    static int run(const BalanceOptions& options, std::ostream& err);
    /// Builds one report in `out` (a new folder) from the folders of a study's shards.
    static int merge(const std::vector<std::filesystem::path>& shards,
                     const std::filesystem::path& out, std::ostream& err);
    /// The settings of the study (or shard) whose folder is `folder`; false when it is none.
    static bool read_settings(const std::filesystem::path& folder, BalanceOptions& o);
    /// The progress bar's line: levels played of `total`, players done, the time gone and the time
    /// the rest should take at the pace so far ("-:--" before the first level).
    static std::string progress_line(size_t done, size_t total, int players_done, double seconds);
    /// The cores this process may run on (its affinity, which a batch system may have narrowed).
    static int cores();
    /// Makes `out` as a new folder; false, with the line said on `err`, when it exists or cannot be
    /// made (nothing is overwritten).
    static bool make_new_folder(const std::filesystem::path& out, std::ostream& err);
};

} // namespace th
