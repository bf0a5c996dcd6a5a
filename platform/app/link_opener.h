#pragma once
// Opens an address (a web page, a store page) with the platform's opener. Behaviours call
// `LinkOpener::open_link`; the backend installs the opener that does the work. Until one is
// installed, addresses are recorded by a built-in `RecordedLinkOpener`. The last address asked
// for is kept with its outcome, for a notice on the screen.
#include <cstdint>
#include <string>
#include <string_view>

namespace th {

class LinkOpener {
  public:
    virtual ~LinkOpener() = default;

    /// Opens `address` (never empty here); false when it could not be handed on (an address the
    /// opener refuses, no program to open it with).
    virtual bool open(std::string_view address) = 0;

    /// Opens `address` with the installed opener; an empty address is logged and dropped.
    /// Returns what the opener said.
    static bool open_link(std::string_view address);

    /// The last address asked for in this run: its number (1 for the first, 0 before any), the
    /// address and whether the opener took it.
    struct Last {
        uint64_t number = 0;
        std::string address;
        bool opened = false;
    };
    static const Last& last();
    /// The installed opener (the built-in recorder when none is installed).
    static LinkOpener& current();
    /// Installs `opener` (not owned; null puts the built-in recorder back).
    static void install(LinkOpener* opener);
};

} // namespace th
