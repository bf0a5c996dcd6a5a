/*
 * Holds the slide during the interstitial or while the rate panel is active in the hierarchy;
 * without a panel, only the interstitial counts.
 */
#include "level/curve_move.h"

#include "ads/custom_interstitial.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(curveMove, {"set_defined_pos", &curveMove::set_defined_pos})

bool curveMove::frozen() const {
    if (Custom_Interstitial::custom_ins_started) return true;
    const SceneObject* rate = RATE_PANEL.get();
    return rate && rate->active_in_hierarchy();
}

} // namespace th
