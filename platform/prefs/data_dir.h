#pragma once
// Where a program keeps its saved state, and its player's settings files, on this machine.
#include <filesystem>
#include <string_view>

namespace th {

/// The data folder of program `app`: `chosen` when not empty, else `$XDG_DATA_HOME/<app>` (an
/// absolute XDG_DATA_HOME only), else `~/.local/share/<app>`. The folder is created when missing
/// (unless `create` is false); a failure to create it is logged and left to the store to handle.
std::filesystem::path data_dir(std::string_view app, const std::filesystem::path& chosen = {},
                               bool create = true);

/// The settings folder of program `app`: `$XDG_CONFIG_HOME/<app>` (an absolute XDG_CONFIG_HOME
/// only), else `~/.config/<app>`. Nothing is created.
std::filesystem::path config_dir(std::string_view app);

/// The settings file `name` a run reads: the data folder's when it has one, else the settings
/// folder's (`config` may be empty: none), else the data folder's path (which names the file the
/// game looked for).
std::filesystem::path settings_file(const std::filesystem::path& data,
                                    const std::filesystem::path& config, std::string_view name);

} // namespace th
