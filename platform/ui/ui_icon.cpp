#include "platform/ui/ui_icon.h"

#include <algorithm>
#include <cmath>

namespace th {

ScreenRect UiIcon::rect_in(const ScreenRect& element, float scale, bool right_to_left) const {
    // Whole pixels at the icon's size, so the picture rasterised for it maps one to one.
    const float s = std::max(1.0f, std::round(side * scale));
    const float in = margin * scale;
    const float x = right_to_left ? element.max.x - in - s : element.min.x + in;
    const float y = std::round(element.centre().y - s * 0.5f);
    const glm::vec2 at(std::round(x), y);
    return {at, at + glm::vec2(s)};
}

} // namespace th
