/*
 * Turns an ad kind into a stored counter and an event-name suffix, and reports through
 * `analytics_event`. The ad manager messages its own object by operation name, so this behaviour
 * has to sit on that same object to be reached.
 */
#include "ads/Ads_Count_Analytics.h"

#include "ads/analytics_event.h"
#include "ads/get_data_from_server.h"
#include "menus/saved_keys.h"
#include "platform/core/engine.h"

namespace th {

TH_OPERATIONS(Ads_Count_Analytics, {"Push_Ad_Data", &Ads_Count_Analytics::Push_Ad_Data})

void Ads_Count_Analytics::Push_Ad_Data(const std::string& kind) {
    const keys::IntKey* counter = nullptr;
    const char* suffix = nullptr;
    if (kind == "admob") {
        counter = &keys::Admob_ad_count;
        suffix = "_For_Admob";
    } else if (kind == "orvane") {
        counter = &keys::Orvane_ad_count;
        suffix = "_For_Orvane";
    } else if (kind == "home") {
        counter = &keys::Home_ad_count;
        suffix = "_For_Home";
    } else if (kind == "reward") {
        counter = &keys::Reward_ad_count;
        suffix = "_For_Reward";
    } else {
        return;
    }
    Get_Data_From_Server* server = analytics_event::downloader(object().engine(), server_script);
    // Without a downloader the ad is neither sent nor counted, so the stored count keeps step with
    // the reports.
    if (!server) return;
    const int a = counter->read();
    analytics_event::send(server->account_name_is + suffix, "_Ad_count", a);
    // With 4 stored, the event carries 4 and 5 is written back.
    counter->write(a + 1);
}

} // namespace th
