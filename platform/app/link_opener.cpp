/*
 * Passes an address to the installed opener, or to a recorder when none is installed, and keeps
 * the last outcome in process-wide state that has no lock.
 */
#include "platform/app/link_opener.h"

#include "platform/app/recorded_link_opener.h"
#include "platform/core/log.h"

namespace th {

namespace {
RecordedLinkOpener& built_in() {
    static RecordedLinkOpener opener;
    return opener;
}
LinkOpener* g_installed = nullptr;
LinkOpener::Last g_last;
} // namespace

const LinkOpener::Last& LinkOpener::last() {
    return g_last;
}

LinkOpener& LinkOpener::current() {
    return g_installed ? *g_installed : built_in();
}
void LinkOpener::install(LinkOpener* opener) {
    // Only the pointer is kept, so install null before destroying the opener.
    g_installed = opener;
}

bool LinkOpener::open_link(std::string_view address) {
    if (address.empty()) {
        log_warning("asked to open an empty address; nothing is opened");
        return false;
    }
    log_info("link opened: {}", address);
    const bool opened = current().open(address);
    // Set after `open` returns; empty addresses get no number.
    g_last = {g_last.number + 1, std::string(address), opened};
    return opened;
}

} // namespace th
