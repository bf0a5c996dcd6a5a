/*
 * Settles on one data folder from the caller's choice or the environment, then creates it with any
 * missing parents if asked.
 */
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

} // namespace

std::filesystem::path data_dir(std::string_view app, const std::filesystem::path& chosen, bool create) {
    std::filesystem::path dir;
    if (!chosen.empty()) {
        dir = chosen;
    } else {
        // The base directory rules ignore a relative XDG_DATA_HOME.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg && *xdg == '/')
            dir = std::filesystem::path(xdg) / app;
        else
            dir = home_dir() / ".local" / "share" / app;
    }
    if (!create) return dir;
    std::error_code ec;
    // The error code form reports failure without throwing, so the path is returned either way.
    std::filesystem::create_directories(dir, ec);
    if (ec) log_error("could not create the data folder {} ({})", dir.string(), ec.message());
    return dir;
}

} // namespace th
