/*
 * Keeps the metadata in one process-wide map under the pair of category and key, so the same key
 * in two categories holds two separate values.
 */
#include "platform/services/ad_network_metadata.h"

#include <map>
#include <utility>

namespace th {

namespace {
// Built on first use, so the order of static initialisation does not matter.
std::map<std::pair<std::string, std::string>, std::string>& values() {
    static std::map<std::pair<std::string, std::string>, std::string> v;
    return v;
}
} // namespace

void AdNetworkMetadata::set(std::string_view category, std::string_view key,
                            std::string_view value) {
    values()[{std::string(category), std::string(key)}] = std::string(value);
}

std::optional<std::string> AdNetworkMetadata::get(std::string_view category, std::string_view key) {
    auto it = values().find({std::string(category), std::string(key)});
    if (it == values().end()) return std::nullopt;
    return it->second;
}

void AdNetworkMetadata::reset() {
    values().clear();
}

} // namespace th
