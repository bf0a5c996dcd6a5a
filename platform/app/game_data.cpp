#include "platform/app/game_data.h"

namespace th {
namespace {
std::filesystem::path& chosen() {
    static std::filesystem::path dir;
    return dir;
}
} // namespace

std::filesystem::path game_data_dir() {
    if (!chosen().empty()) return chosen();
    // Until the lookup beside the executable exists, the build reads the source tree's data folder.
    return std::filesystem::path(TARNHOLLOW_SOURCE_DIR) / "data";
}

void set_game_data_dir(const std::filesystem::path& dir) { chosen() = dir; }

} // namespace th
