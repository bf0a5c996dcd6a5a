/*
 * An address goes through `open`, which first clears finished openers from `running_`, then checks
 * the address with `allowed`, and only then spawns the program and keeps its process id. `reap`
 * and `wait_all` both work on that list: the first never blocks, the second blocks until each
 * child has gone.
 */
#include "platform/backends/desktop/desktop_link_opener.h"

#include "platform/core/log.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace th {

namespace {

// Compared with the lower-cased scheme, so entries here must be lower case.
constexpr std::string_view store_schemes[] = {"market", "itms-apps", "itms-appss", "amzn"};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// Openers still running are left to finish on their own: a browser that stays open must never
// hold the game's quit. Their own session keeps them alive when the game's terminal goes.
DesktopLinkOpener::~DesktopLinkOpener() {
    reap();
}

// The scheme must begin with a letter, so an address starting with '-' is refused and cannot reach
// the opener program as an option.
bool DesktopLinkOpener::allowed(std::string_view address) {
    for (char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view scheme = address.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    const std::string s = lower(scheme);
    const std::string_view rest = address.substr(colon + 1);
    if (s == "http" || s == "https") {
        // A web address names a host: "https://host...".
        if (rest.substr(0, 2) != "//") return false;
        const std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        return !host.empty();
    }
    return std::find(std::begin(store_schemes), std::end(store_schemes), s) !=
               std::end(store_schemes) &&
           !rest.empty();
}

std::vector<std::string> DesktopLinkOpener::arguments(std::string_view address) const {
    return {program_, std::string(address)};
}

bool DesktopLinkOpener::open(std::string_view address) {
    reap();
    if (!allowed(address)) {
        log_warning("the address \"{}\" is not a web or store address; it is not opened", address);
        return false;
    }
    std::vector<std::string> args = arguments(address);
    // `argv` points into the strings of `args`, so `args` must stay alive and unchanged until the
    // spawn returns.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawnattr_t detached;
    posix_spawnattr_init(&detached);
    posix_spawnattr_setflags(&detached, POSIX_SPAWN_SETSID);
    // `posix_spawnp` returns the error number itself, which is why `failed`, not `errno`, goes to
    // `strerror`.
    const int failed =
        posix_spawnp(&pid, program_.c_str(), nullptr, &detached, argv.data(), environ);
    posix_spawnattr_destroy(&detached);
    if (failed != 0) {
        log_warning("the address \"{}\" could not be opened: {} did not start ({})", address,
                    program_, std::strerror(failed));
        return false;
    }
    running_.push_back(pid);
    return true;
}

void DesktopLinkOpener::reap() {
    // With WNOHANG, `waitpid` gives 0 while the child still runs, so only those stay. A finished
    // child (its id) and one that cannot be waited for (-1) both leave the list.
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

void DesktopLinkOpener::wait_all() {
    for (pid_t pid : running_) {
        int status = 0;
        // A signal can interrupt the wait, which is then started again; any other error ends it.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    running_.clear();
}

} // namespace th
