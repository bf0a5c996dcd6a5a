/*
 * Deactivates its object according to the saved remove-ads key or the ad-setting level. The check
 * runs at each showing and again on the first frame.
 */
#include "ads/can_enable.h"

#include "ads/read_date.h"
#include "menus/saved_keys.h"

namespace th {

TH_OPERATIONS(can_enable, {"disable_obj", &can_enable::disable_obj})

void can_enable::disable_obj() {
    if (keys::RemoveAds.read() == 1) object().set_active(false);
}

void can_enable::check() {
    if (is_remove_button) {
        if (keys::RemoveAds.read() == 1) object().set_active(false);
    } else if (read_date::MyAdSettingValue == 0) {
        object().set_active(false);
    }
}

} // namespace th
