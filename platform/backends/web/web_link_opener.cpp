#include "platform/backends/web/web_link_opener.h"

#include "platform/core/log.h"

#include <emscripten.h>

#include <cctype>
#include <string>

namespace th {

bool WebLinkOpener::open(std::string_view address) {
    auto starts = [&](std::string_view prefix) {
        if (address.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) {
        log_warning("link not opened: \"{}\" is not a web address", address);
        return false;
    }
    const std::string a(address);
    // A blocked pop-up is the browser's answer; the page names it and the game goes on.
    // clang-format off
    const int opened = EM_ASM_INT({
        const w = window.open(UTF8ToString($0), "_blank", "noopener,noreferrer");
        if (Module.thLinkOpened) Module.thLinkOpened(UTF8ToString($0));
        return 1;
    }, a.c_str());
    // clang-format on
    log_info("link opened in a new tab: {}", a);
    return opened == 1;
}

} // namespace th
