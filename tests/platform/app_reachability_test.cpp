// Internet reachability (the interface check and the forced answer) and the link opener.
#include "platform/app/internet_reachability.h"
#include "platform/app/recorded_link_opener.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

namespace th::testing {
namespace {

/// A hand-made interface list, as the system would report it.
class Interfaces {
  public:
    // Returns the list itself so that calls can be chained. A negative family stands for an entry
    // without an address.
    Interfaces& add(const char* name, unsigned flags, int family) {
        auto& a = addrs_.emplace_back();
        a.ss_family = static_cast<sa_family_t>(family);
        auto& i = items_.emplace_back();
        i.ifa_name = const_cast<char*>(name);
        i.ifa_flags = flags;
        // Here the pointer only marks whether there is an address. Growing either vector or
        // copying the whole object moves the storage, so list() sets the real pointers.
        i.ifa_addr = family < 0 ? nullptr : reinterpret_cast<sockaddr*>(&a);
        return *this;
    }
    // Links the entries into the chain that any_interface_up walks. Call it on the object in its
    // final place, after the last add: the cases are copied into a vector, and links made earlier
    // would point into the old copies. The result is valid as long as this object is neither
    // changed nor destroyed.
    const ifaddrs* list() {
        for (size_t k = 0; k < items_.size(); ++k) {
            items_[k].ifa_addr =
                items_[k].ifa_addr ? reinterpret_cast<sockaddr*>(&addrs_[k]) : nullptr;
            items_[k].ifa_next = k + 1 < items_.size() ? &items_[k + 1] : nullptr;
        }
        // A null pointer is the empty list.
        return items_.empty() ? nullptr : items_.data();
    }

  private:
    std::vector<ifaddrs> items_;
    std::vector<sockaddr_storage> addrs_;
};

TEST(ReachabilityTest, OnlyARunningNonLoopbackInterfaceWithAnInternetAddressCounts) {
    // Both flags are needed; the cases below drop each in turn.
    const unsigned up = IFF_UP | IFF_RUNNING;
    struct Case {
        const char* what;
        Interfaces interfaces;
        bool reachable;
    };
    std::vector<Case> cases;
    cases.push_back({"no interfaces", Interfaces(), false});
    cases.push_back({"loopback only", Interfaces().add("lo", up | IFF_LOOPBACK, AF_INET), false});
    cases.push_back({"wired, up and running",
                     Interfaces().add("lo", up | IFF_LOOPBACK, AF_INET).add("eth0", up, AF_INET),
                     true});
    cases.push_back(
        {"wireless with a v6 address only", Interfaces().add("wlan0", up, AF_INET6), true});
    cases.push_back({"up but no carrier", Interfaces().add("eth0", IFF_UP, AF_INET), false});
    cases.push_back(
        {"running flag without up", Interfaces().add("eth0", IFF_RUNNING, AF_INET), false});
    // The entry has an address, but of the link layer, not IPv4 or IPv6.
    cases.push_back({"link-level entry only", Interfaces().add("eth0", up, AF_PACKET), false});
    cases.push_back({"entry without an address", Interfaces().add("tun0", up, -1), false});
    cases.push_back({"a later interface is up",
                     Interfaces().add("eth0", IFF_UP, AF_INET).add("eth1", up, AF_INET), true});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InternetReachability::any_interface_up(c.interfaces.list()), c.reachable);
    }
}

TEST(ReachabilityTest, ForcedAnswerWinsUntilItIsLifted) {
    // The machine's own answer is taken first and compared at the end, so the test holds with or
    // without a network.
    const bool real = InternetReachability::is_reachable();
    InternetReachability::force(false);
    EXPECT_FALSE(InternetReachability::is_reachable());
    InternetReachability::force(true);
    EXPECT_TRUE(InternetReachability::is_reachable());
    InternetReachability::force(std::nullopt);
    EXPECT_EQ(InternetReachability::forced(), std::nullopt);
    EXPECT_EQ(InternetReachability::is_reachable(), real);
}

TEST(LinkOpenerTest, AddressesGoToTheInstalledOpenerAndEmptyOnesAreDropped) {
    RecordedLinkOpener opener;
    LinkOpener::install(&opener);
    LinkOpener::open_link("https://example.org/privacy");
    {
        LogCapture log;
        LinkOpener::open_link("");
        EXPECT_TRUE(log.contains("empty address"));
    }
    // Other schemes than https are passed on unchanged.
    LinkOpener::open_link("market://details?id=com.example.other");
    // The recorder is a local object, so it is taken out before it is destroyed. The next link
    // must no longer reach it.
    LinkOpener::install(nullptr);
    LinkOpener::open_link("https://example.org/after");
    EXPECT_EQ(opener.addresses(),
              (std::vector<std::string>{"https://example.org/privacy",
                                        "market://details?id=com.example.other"}));
    EXPECT_NE(&LinkOpener::current(), &opener);
}

} // namespace
} // namespace th::testing
