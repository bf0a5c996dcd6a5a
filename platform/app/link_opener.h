#pragma once
// Opens an address (a web page, a store page) with the platform's opener. Behaviours call
// `LinkOpener::open_link`; the backend installs the opener that does the work. Until one is
// installed, addresses are recorded by a built-in `RecordedLinkOpener`.
#include <string_view>

namespace th {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    /// Opens `address` (never empty here).
    virtual void open(std::string_view address) = 0;

    /// Opens `address` with the installed opener; an empty address is logged and dropped.
    static void open_link(std::string_view address);
    /// The installed opener (the built-in recorder when none is installed).
    static LinkOpener& current();
    /// Installs `opener` (not owned; null puts the built-in recorder back).
    static void install(LinkOpener* opener);
};

} // namespace th
