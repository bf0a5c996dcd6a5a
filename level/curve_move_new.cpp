/*
 * Answers SlideMover's question whether to hold still from one static flag, read afresh each call.
 */
#include "level/curve_move_new.h"

#include "ads/custom_interstitial.h"

namespace th {

TH_OPERATIONS(CurveMoveNew, {"set_defined_pos", &CurveMoveNew::set_defined_pos})

bool CurveMoveNew::frozen() const {
    return Custom_Interstitial::custom_ins_started;
}

} // namespace th
