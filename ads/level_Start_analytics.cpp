/*
 * Sends one start event when the running level number equals a saved counter, then advances that
 * counter so a replay no longer matches.
 */
#include "ads/level_Start_analytics.h"

#include "ads/analytics_event.h"
#include "ads/get_data_from_server.h"
#include "level/game_manager.h"
#include "menus/saved_keys.h"
#include "platform/core/engine.h"

namespace th {

TH_OPERATIONS(level_Start_analytics)

void level_Start_analytics::on_first_frame() {
    Get_Data_From_Server* server = analytics_event::downloader(object().engine(), server_script);
    if (!server) return;
    int n = GameManager::level_no;
    const int c = keys::level_start_count.read();
    if (n <= 0) {
        n += 1;
        GameManager::level_no = n;
    }
    // With the counter at 3, starting level 3 sends 3 and stores 4; starting level 3 or 5 after
    // that sends nothing.
    if (n == c) {
        analytics_event::send(server->account_name_is + "_Level_Start", "level_number", c);
        keys::level_start_count.write(c + 1);
    }
}

} // namespace th
