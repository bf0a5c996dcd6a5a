#pragma once
// Where a UI element lies: its rectangle in its own units and how those units map to screen
// pixels (from the bottom-left corner, y up).
#include <glm/glm.hpp>

#include <algorithm>

namespace th {

/// A rectangle in screen pixels.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    /// True when `p` lies inside or on the edge.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

struct UiFrame {
    /// Corners of the rectangle in the element's own units.
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    /// screen point = origin + scale * own point.
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 size() const { return max - min; }
    /// A point in own units, on the screen.
    glm::vec2 to_screen(glm::vec2 p) const { return origin + scale * p; }
    /// A screen point in own units (a zero scale maps everything onto the origin).
    glm::vec2 to_own(glm::vec2 screen) const {
        return {scale.x != 0.0f ? (screen.x - origin.x) / scale.x : 0.0f,
                scale.y != 0.0f ? (screen.y - origin.y) / scale.y : 0.0f};
    }
    /// The rectangle on the screen (a negative scale flips it, the corners stay ordered).
    ScreenRect screen_rect() const {
        const glm::vec2 a = to_screen(min), b = to_screen(max);
        return {glm::min(a, b), glm::max(a, b)};
    }
};

} // namespace th
