/*
 * Parses the comma-separated campaign text into id and name pairs, followed by further games taken
 * from its end.
 */
#include "ads/campaign_list.h"

#include "ads/store_link.h"

#include <vector>

namespace th {

namespace {
bool kept_at_end(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
} // namespace

// Removes spaces and newlines throughout, then trims each end to a lowercase letter or digit:
// "{ab. c1}" becomes "ab.c1".
std::string campaign_list::clean_id(std::string_view id) {
    std::string s;
    s.reserve(id.size());
    for (char c : id)
        if (c != ' ' && c != '\n') s += c;
    size_t b = 0, e = s.size();
    while (b < e && !kept_at_end(s[b]))
        ++b;
    while (e > b && !kept_at_end(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

campaign_list campaign_list::parse(std::string_view text) {
    campaign_list out;
    std::vector<std::string_view> entries;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        // Empty pieces are dropped, so "a,,b" gives two entries and the pairing closes up.
        if (comma > start) entries.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    const int count = static_cast<int>(entries.size());
    for (int j = 0; j < 16; ++j) {
        // A missing or empty entry ends the parse with the pairs read so far; the further games
        // are reached only after all 16 pairs.
        if (2 * j >= count) return out;
        const std::string id = clean_id(entries[2 * j]);
        if (id.empty()) return out;
        if (2 * j + 1 >= count) return out;
        out.names[j + 1] = std::string(entries[2 * j + 1]);
        out.ids[j + 1] = id;
        out.links[j + 1] = store_link::of(id);
        out.pairs = j + 1;
    }
    for (int k = 1; k <= 5; ++k) {
        if (k > count) return out;
        // Counts back from the end: with 37 entries, k = 1 reads index 36 and k = 5 index 32.
        const std::string id = clean_id(entries[count - k]);
        if (id.empty()) return out;
        out.further_links[k] = store_link::of(id);
        out.further = k;
    }
    return out;
}

} // namespace th
