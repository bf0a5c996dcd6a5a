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
} // namespace

LinkOpener& LinkOpener::current() { return g_installed ? *g_installed : built_in(); }
void LinkOpener::install(LinkOpener* opener) { g_installed = opener; }

void LinkOpener::open_link(std::string_view address) {
    if (address.empty()) {
        log_warning("asked to open an empty address; nothing is opened");
        return;
    }
    log_info("link opened: {}", address);
    current().open(address);
}

} // namespace th
