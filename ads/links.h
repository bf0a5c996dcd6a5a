#pragma once
// The link table: the game's own store page for rating it, the maker's more-games pages and the
// privacy page, which menus, prompts and the share text read from the static fields. A `links`
// object in a scene fills them from its per-platform addresses when it is created and again at
// its first frame; until one has run they are empty, and an empty address opens nothing.
#include "platform/core/behaviour.h"

#include <string>

namespace th {

class links : public Behaviour {
    TH_BEHAVIOUR(links)
  public:
    enum game_for { android = 0, amazon = 1 };

    /// The maker's account on the store, in the more-games address.
    static constexpr const char* account_name = "Tarnhollow Games";
    /// The maker's app id on the other phone store, for its app-page links.
    static constexpr const char* ios_app_id = "6471203958";

    game_for plate_form = android;
    std::string android_app_link;
    std::string android_more_games;
    std::string ios_rate_app = ios_app_id;
    std::string ios_more_app = ios_app_id;
    std::string amazon_app_link;
    std::string amazon_more_games;

    /// The game's own store page, for rating it.
    static std::string rate_us_link;
    /// The maker's more-games page of the menu.
    static std::string more_games_link;
    /// The maker's more-games page of the level HUD and the fallback of the promotion buttons.
    static std::string more_games_link1;
    static std::string privacy_link;

    /// The store's developer page of the maker's account.
    static std::string developer_page();
    /// The other phone store's app-page deep link of app `id`.
    static std::string ios_app_page(const std::string& id);
    /// The default addresses of the static fields (program start and tests).
    static void reset_statics();

    links();

  protected:
    void on_created() override { fill(); }
    void on_first_frame() override { fill(); }

  private:
    void fill();
};

} // namespace th
