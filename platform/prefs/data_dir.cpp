#include "platform/prefs/data_dir.h"

#include "platform/core/log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace th {

namespace {

std::filesystem::path home_dir() {
    // An empty HOME counts as unset; the user database is asked next, and the current directory is
    // the last resort.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

/// `$<variable>/<app>` when the variable holds an absolute path (the base directory rules
/// ignore a relative one), else `~/<fallback>/<app>`.
std::filesystem::path base_dir(const char* variable, const char* fallback, std::string_view app) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / app;
    return home_dir() / fallback / app;
}

} // namespace

std::filesystem::path config_dir(std::string_view app) {
    return base_dir("XDG_CONFIG_HOME", ".config", app);
}

std::filesystem::path settings_file(const std::filesystem::path& data,
                                    const std::filesystem::path& config, std::string_view name) {
    std::error_code ec;
    // A link or a pipe of that name still counts as there: the reader refuses it and says so.
    if (std::filesystem::exists(std::filesystem::symlink_status(data / name, ec)) || config.empty())
        return data / name;
    if (std::filesystem::exists(std::filesystem::symlink_status(config / name, ec)))
        return config / name;
    return data / name;
}

std::filesystem::path data_dir(std::string_view app, const std::filesystem::path& chosen,
                               bool create) {
    std::filesystem::path dir;
    if (!chosen.empty()) {
        dir = chosen;
    } else {
        dir = base_dir("XDG_DATA_HOME", ".local/share", app);
    }
    if (!create) return dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) log_error("could not create the data folder {} ({})", dir.string(), ec.message());
    return dir;
}

} // namespace th
