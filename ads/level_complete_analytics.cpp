/*
 * Sends the level number as an analytics event prefixed with the account code, provided the
 * downloader object that supplies the code is found.
 */
#include "ads/level_complete_analytics.h"

#include "ads/analytics_event.h"
#include "ads/get_data_from_server.h"
#include "level/game_manager.h"
#include "menus/saved_keys.h"
#include "platform/core/engine.h"

namespace th {

TH_OPERATIONS(level_complete_analytics)

void level_complete_analytics::on_first_frame() {
    if (!analytics_event::downloader(object().engine(), server_script)) return;
    // Levels below the saved number send nothing: with 5 saved, level 4 is silent and level 5 is
    // reported.
    if (GameManager::level_no >= keys::levels_unlocked.read())
        push_level_complete_data(GameManager::level_no);
}

void level_complete_analytics::push_level_complete_data(int level_no) {
    Get_Data_From_Server* server = analytics_event::downloader(object().engine(), server_script);
    if (!server) return;
    analytics_event::send(server->account_name_is + "_Level_Complete", "level_number", level_no);
}

} // namespace th
