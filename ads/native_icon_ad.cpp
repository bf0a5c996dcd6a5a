/*
 * Fills a promotion tile from the built-in game list, lets downloaded entries replace built-in
 * ones, then shows random games in turn. Each showing rebuilds the three parallel lists and starts
 * rotate(), which notes the slot on display in rand. open_link() reads rand, so a tap opens the
 * game last put on the tile.
 */
#include "ads/native_icon_ad.h"

#include "ads/custom_interstitial.h"
#include "ads/get_data_from_server.h"
#include "ads/promo_games.h"
#include "ads/store_link.h"
#include "platform/app/internet_reachability.h"
#include "platform/app/link_opener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(native_icon_ad, {"open_link", &native_icon_ad::open_link},
              {"open_sponsored_link", &native_icon_ad::open_sponsored_link})

void native_icon_ad::on_shown() {
    if (!InternetReachability::is_reachable()) {
        object().set_active(false);
        return;
    }
    promo_games::build(MyTextFile, MyIcons, game_images, game_names, games_links);
    // Must follow build(), which resets the lists and would wipe out the downloaded entries.
    if (SceneObject* ads = object().engine().find_with_tag("ads_obj"))
        server_script = ads->get<Get_Data_From_Server>();
    if (!server_games_off)
        if (Get_Data_From_Server* server = server_script.get())
            promo_games::take_downloaded(*server, game_images, game_names, games_links);
    start_routine(rotate());
}

Routine native_icon_ad::rotate() {
    for (;;) {
        // The upper bound is excluded, so this draws slots 1 to 16.
        const int r = promo_games::draw(1, 17);
        if (game_images[r].empty()) co_return;
        // When the draw hits the running game itself, the tile keeps its previous game for another
        // 2 seconds.
        if (games_links[r] != store_link::own()) {
            Image* image = icon.get();
            if (!image) log_warning("Icon or game name {} is not assigned", object().name());
            if (image) image->sprite = game_images[r];
            if (TextLabel* label = game_name.get()) label->text = game_names[r];
            rand = r;
        }
        co_await wait_seconds(2.0f);
    }
}

void native_icon_ad::open_link() {
    // Slot 0 means no game has been put on the tile yet, so a tap then opens nothing.
    if (rand >= 1 && rand < static_cast<int>(games_links.size()))
        LinkOpener::open_link(games_links[rand]);
}

void native_icon_ad::open_sponsored_link() {
    LinkOpener::open_link(Custom_Interstitial::ad_network_privacy_page);
}

} // namespace th
