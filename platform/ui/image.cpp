/*
 * Clamps the fill share, testing NaN first because clamp would pass it through.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace th {

void Image::set_fill_amount(float amount) {
    fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

} // namespace th
