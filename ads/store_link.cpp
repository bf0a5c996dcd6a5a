/*
 * Builds store addresses by joining a fixed details prefix and a percent-encoded package id; own()
 * sends the running application's identifier through the same path.
 */
#include "ads/store_link.h"

#include "platform/app/application.h"

namespace th {

std::string store_link::details_prefix() {
    return std::string(store_base) + "store/apps/details?id=";
}

std::string store_link::of(std::string_view package_id) {
    return details_prefix() + percent_encode(package_id);
}

std::string store_link::own() {
    return of(Application::identifier());
}

std::string store_link::percent_encode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so a byte of 0x80 or more gives c >> 4 from 8 to 15, not a negative index. A
    // space, 0x20, becomes %20.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace th
