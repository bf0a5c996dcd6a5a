#include "platform/web/web_request.h"

#include "platform/app/internet_reachability.h"

#include <fmt/format.h>

#include <cctype>
#include <string_view>

namespace th {

namespace {
// Only absolute web addresses are fetched: a client would otherwise guess a scheme for an address
// without one and go looking for its first word as a host.
bool web_address(const std::string& url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}
} // namespace

std::string WebRequest::refusal() const {
    if (!web_address(url))
        return fmt::format("\"{}\" is not an http or https address", url.substr(0, 200));
    if (InternetReachability::forced() == false) return "no network can be reached";
    return {};
}

} // namespace th
