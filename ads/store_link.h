#pragma once
// Store links: the store's details page of a game, made from the store's details-page prefix and
// the game's package id. The id goes into the address percent-encoded, so whatever a campaign
// file holds stays one query value and can never add to or change the address around it.
#include <string>
#include <string_view>

namespace th {

class store_link {
  public:
    /// The store's secure base address.
    static constexpr std::string_view store_base = "https://store.tarnhollow.example/";
    /// The details-page prefix: the base followed by "store/apps/details?id=".
    static std::string details_prefix();
    /// The details page of package `package_id`.
    static std::string of(std::string_view package_id);
    /// The details page of the running game itself (its application identifier).
    static std::string own();
    /// `text` with every byte other than letters, digits and "-._~" written as %XX.
    static std::string percent_encode(std::string_view text);
};

} // namespace th
