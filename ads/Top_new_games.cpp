/*
 * Looks up the campaign downloader at the first frame and, when the button's operation runs, opens
 * a link picked from it or a more-games link.
 */
#include "ads/Top_new_games.h"

#include "ads/get_data_from_server.h"
#include "ads/links.h"
#include "ads/store_link.h"
#include "platform/app/internet_reachability.h"
#include "platform/app/link_opener.h"
#include "platform/core/engine.h"

namespace th {

TH_OPERATIONS(Top_new_games, {"open_top_new_game", &Top_new_games::open_top_new_game})

void Top_new_games::on_first_frame() {
    if (!InternetReachability::is_reachable()) {
        object().set_active(false);
        return;
    }
    if (SceneObject* ads = object().engine().find_with_tag("ads_obj"))
        server_script = ads->get<Get_Data_From_Server>();
}

void Top_new_games::open_top_new_game() {
    if (Get_Data_From_Server* server = server_script.get()) {
        const std::string link = server->get_me_random_inst_link();
        if (!link.empty()) {
            // A pick equal to the game's own store link would lead back to this game, so the
            // more-games link replaces it.
            LinkOpener::open_link(link == store_link::own() ? links::more_games_link : link);
            return;
        }
    }
    LinkOpener::open_link(links::more_games_link1);
}

} // namespace th
