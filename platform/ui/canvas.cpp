/*
 * Turns a screen size in pixels into the canvas's scale factor, and that factor into the root
 * frame in canvas units.
 */
#include "platform/ui/canvas.h"

#include <cmath>

namespace th {

float Canvas::scale_factor(glm::vec2 screen) const {
    if (!scale_with_screen) return constant_scale > 0.0f ? constant_scale : 1.0f;
    if (reference_resolution.x <= 0.0f || reference_resolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    const float m = std::clamp(match_height, 0.0f, 1.0f);
    const float w = std::log2(screen.x / reference_resolution.x);
    const float h = std::log2(screen.y / reference_resolution.y);
    // A 2560x720 screen against 1280x720 gives w 1 and h 0, so a match of 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2(w + (h - w) * m);
}

UiFrame Canvas::root_frame(glm::vec2 screen) const {
    const float f = scale_factor(screen);
    UiFrame frame;
    frame.min = glm::vec2(0.0f);
    frame.max = screen / f;
    frame.origin = glm::vec2(0.0f);
    frame.scale = glm::vec2(f);
    return frame;
}

} // namespace th
