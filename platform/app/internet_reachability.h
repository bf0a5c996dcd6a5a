#pragma once
// Whether the internet can be reached: true when some network interface other than the loopback
// is up and running with an internet address. Runs can force the answer (`--offline`,
// `--online`).
#include <optional>

struct ifaddrs;

namespace th {

class InternetReachability {
  public:
    /// The forced answer when one is set, else the machine's interfaces, looked at once a frame
    /// of the running world.
    static bool is_reachable();
    /// Forces the answer (true: online, false: offline); nullopt goes back to the real check.
    static void force(std::optional<bool> reachable);
    static std::optional<bool> forced();
    /// The real check over a list of interfaces as the system reports them.
    static bool any_interface_up(const ifaddrs* list);
};

} // namespace th
