#pragma once
// The link table's addresses that every screen reads: the game's own store page for rating, the
// maker's more-games pages and the privacy page. Empty until the link table of the promotion
// layer fills them; an empty address opens nothing.
#include <string>

namespace th {

class links {
public:
    /// The game's own store page, for rating it.
    static std::string rate_us_link;
    /// The maker's more-games page of the menu.
    static std::string more_games_link;
    /// The maker's more-games page of the level HUD and the fallback of the promotion buttons.
    static std::string more_games_link1;
    static std::string privacy_link;
};

} // namespace th
