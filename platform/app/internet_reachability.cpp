#include "platform/app/internet_reachability.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace th {

namespace {
std::optional<bool> g_forced;
bool g_cached = false;
int64_t g_cached_frame = -1;
uint64_t g_cached_world = 0; // the serial of the engine whose frame it was
} // namespace

bool InternetReachability::any_interface_up(const ifaddrs* list) {
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        // Up means switched on, running means operational; an interface with its cable unplugged
        // can be the first without the second.
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        // getifaddrs may list an interface with no address.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) return true;
    }
    return false;
}

bool InternetReachability::is_reachable() {
    if (g_forced) return *g_forced;
    // Surfaces ask on every show; one look at the interfaces per frame of the running world is
    // plenty (a scene's assembly before its first frame counts as one). Outside a world every
    // question looks.
    const bool running = Engine::exists();
    const uint64_t world = running ? Engine::current().serial() : 0;
    const int64_t frame = Time::frame();
    if (running && world == g_cached_world && frame == g_cached_frame) return g_cached;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log_warning("cannot list the network interfaces ({}); taking the internet as unreachable",
                    std::strerror(errno));
        g_cached = false;
    } else {
        g_cached = any_interface_up(list);
        freeifaddrs(list);
    }
    g_cached_frame = frame;
    g_cached_world = world;
    return g_cached;
}

void InternetReachability::force(std::optional<bool> reachable) {
    g_forced = reachable;
}
std::optional<bool> InternetReachability::forced() {
    return g_forced;
}

} // namespace th
