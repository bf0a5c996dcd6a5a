/*
 * Deactivates its object at level 1 or below and never reactivates it.
 */
#include "ads/AdLabel.h"

#include "ads/read_date.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(AdLabel)

void AdLabel::check() {
    if (read_date::MyAdSettingValue <= 1) object().set_active(false);
}

} // namespace th
