#include "ads/ad_manager.h"

#include "menus/saved_keys.h"
#include "platform/core/log.h"

namespace th {

TH_OPERATIONS(AdManager)

void AdManager::InitializeAds() {
    keys::CounterForLevelStart.erase();
    ++initialize_count_;
    log_info("ad services started");
}

void AdManager::ShowInterstitial(int type, bool date_checker) {
    requests_.push_back({type, date_checker});
    log_info("interstitial requested for moment {}{}", type, date_checker ? " (date-checked)" : "");
}

} // namespace th
