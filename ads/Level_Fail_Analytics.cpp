/*
 * Sends the stored failure count of the current level when the fail display reaches its first
 * frame, then raises that count; without a downloader, nothing is sent or counted.
 */
#include "ads/Level_Fail_Analytics.h"

#include "ads/analytics_event.h"
#include "ads/get_data_from_server.h"
#include "level/game_manager.h"
#include "menus/saved_keys.h"
#include "platform/core/engine.h"

#include <string>

namespace th {

TH_OPERATIONS(Level_Fail_Analytics)

void Level_Fail_Analytics::on_first_frame() {
    Get_Data_From_Server* server = analytics_event::downloader(object().engine(), server_script);
    if (!server) return;
    const int n = GameManager::level_no;
    if (n > 5) return;
    const int f = keys::level_no_fail_count.read(n);
    analytics_event::send(server->account_name_is + "_Level_no_" + std::to_string(n),
                          "_Fail_count_is", f);
    // Follows the send: with 2 stored, the event carries 2 and 3 is kept.
    keys::level_no_fail_count.write(n, f + 1);
}

} // namespace th
