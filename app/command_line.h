#pragma once
// The program's command line: every flag, its help line and its checks, in one place. A new flag
// is one field below and one statement in command_line.cpp's `add_flags` (keep both in the order
// of `--help`).
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace th {

struct CommandLine {
    bool headless = false;
    int64_t frames = 600;
    std::optional<uint32_t> seed;
    std::string data_dir;
    std::string game_data;
    bool dump_prefs = false;
    bool full_sync = false;
    std::string script;
    /// Levels the bot plays, when --autoplay was given.
    std::optional<int> autoplay;
    std::string screenshot;
    bool fullscreen = false;
    /// The phone's layout in the window (touch controls drawn, the mouse a finger).
    bool touch = false;
    bool dev = false;
    bool offline = false;
    bool online = false;

    /// Exit status of every usage error.
    static constexpr int usage_error = 2;
    /// Reads `argv`. Returns an exit status when the program should end here: 0 after --help,
    /// `usage_error` after a mistake, with the message written to `out` or `err`.
    static std::optional<int> parse(int argc, const char* const* argv, CommandLine& into, std::ostream& out,
                                    std::ostream& err);
};

} // namespace th
