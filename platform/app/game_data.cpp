/*
 * Finds the folder of the game's data files from the program's own location. A chosen folder wins;
 * otherwise the lookup runs once and its answer is kept for the rest of the process.
 */
#include "platform/app/game_data.h"

#include <system_error>

namespace th {
namespace {
std::filesystem::path& chosen() {
    static std::filesystem::path dir;
    return dir;
}
} // namespace

std::filesystem::path program_dir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::vector<std::filesystem::path> game_data_candidates(const std::filesystem::path& dir) {
    return {dir / "data", (dir / ".." / "share" / "tarnhollow").lexically_normal(),
            (dir / ".." / "data").lexically_normal()};
}

bool holds_game_data(const std::filesystem::path& dir) {
    // With an error code, a path that cannot be examined counts as holding no data instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "levels.toml", ec);
}

std::filesystem::path game_data_dir() {
    // Tested outside the cached lookup, so choosing a folder still works after the first call.
    if (!chosen().empty()) return chosen();
    static const std::filesystem::path found = [] {
        const auto candidates = game_data_candidates(program_dir());
        for (const auto& c : candidates)
            if (holds_game_data(c)) return c;
        return candidates.front();
    }();
    return found;
}

void set_game_data_dir(const std::filesystem::path& dir) {
    chosen() = dir;
}

} // namespace th
