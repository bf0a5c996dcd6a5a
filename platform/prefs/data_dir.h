#pragma once
// Where a program keeps its saved state on this machine.
#include <filesystem>
#include <string_view>

namespace th {

/// The data folder of program `app`: `chosen` when not empty, else `$XDG_DATA_HOME/<app>` (an
/// absolute XDG_DATA_HOME only), else `~/.local/share/<app>`. The folder is created when missing
/// (unless `create` is false); a failure to create it is logged and left to the store to handle.
std::filesystem::path data_dir(std::string_view app, const std::filesystem::path& chosen = {},
                               bool create = true);

} // namespace th
