#pragma once
// Metadata handed to the ad network before it starts (the consent answer among it): values by
// category and key. The network reads them for its later requests; the local network keeps the
// last value given for each category and key, so tests and the window's ad cards can show it.
#include <optional>
#include <string>
#include <string_view>

namespace th {

class AdNetworkMetadata {
  public:
    /// Hands the network `value` for `key` in `category` (a later value replaces it).
    static void set(std::string_view category, std::string_view key, std::string_view value);
    /// The value last handed for `key` in `category`, if any.
    static std::optional<std::string> get(std::string_view category, std::string_view key);
    /// Forgets every value (program start and tests).
    static void reset();
};

} // namespace th
