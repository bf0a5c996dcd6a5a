#pragma once
// The promotion game list, in the campaign file's form: one comma-separated list of sixteen pairs
// of package id and display name, in slot order, then the package ids of five further games.
// Line breaks may follow the commas. The built-in lists of the banner and the icon tile are read
// by the same rules as the downloaded file.
//
// An id is cleaned: every space and line feed removed, then every character that is neither a
// lower-case letter nor a digit stripped from both ends (characters inside are kept). The five
// further ids are always taken from the end of the list, whatever its length: slot k holds the
// k-th id counted from the end.
#include <array>
#include <string>
#include <string_view>

namespace th {

class campaign_list {
  public:
    /// Slots 1 to 16 (slot 0 unused): names as received, the cleaned ids and their store links.
    std::array<std::string, 17> names;
    std::array<std::string, 17> ids;
    std::array<std::string, 17> links;
    /// Slots 1 to 5 (slot 0 unused): store links of the five further games, k-th from the end.
    std::array<std::string, 6> further_links;
    /// Pairs filled (0 to 16) and further links filled (0 to 5), in that order of filling.
    int pairs = 0;
    int further = 0;
    /// Every slot was filled: the list was long enough and no id was blank once cleaned.
    bool complete() const { return pairs == 16 && further == 5; }

    /// Reads `text`; stops at the first missing entry or id with no letter or digit, keeping
    /// what it filled up to there.
    static campaign_list parse(std::string_view text);
    /// The cleaned form of a package id (empty when it has no letter or digit).
    static std::string clean_id(std::string_view id);
};

} // namespace th
