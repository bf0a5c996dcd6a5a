// The link check: which addresses the desktop may hand to its opener.
#include "platform/backends/desktop/desktop_link_opener.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    if (th::DesktopLinkOpener::allowed(address)) {
        // Nothing that could be read as a second argument or a command line gets through.
        for (const char c : address)
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) __builtin_trap();
        if (address.find(':') == std::string_view::npos) __builtin_trap();
    }
    return 0;
}
