#pragma once
// One finger on the screen, as seen during one frame.
#include <glm/glm.hpp>

namespace th {

/// Where a touch is in its life during the current frame.
enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
    /// Stays the same from the frame the finger lands to the frame it lifts.
    int id = 0;
    TouchPhase phase = TouchPhase::began;
    /// Pixels from the bottom-left corner of the screen, y up.
    glm::vec2 position{0.0f};
    /// Movement since the previous frame, in pixels.
    glm::vec2 delta{0.0f};
};

} // namespace th
