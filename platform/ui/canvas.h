#pragma once
// The top of a tree of UI elements, drawn over the whole screen. Its rectangle is the screen in
// canvas units: pixels divided by the scale factor. Scaling with the screen, the factor blends
// the width ratio and the height ratio to the reference resolution (in log space, by
// `match_height`: 0 follows the width, 1 the height), so a layout made for the reference
// resolution keeps its proportions on any screen.
#include "platform/core/component.h"
#include "platform/ui/ui_frame.h"

#include <glm/glm.hpp>

namespace th {

class Canvas final : public Component {
    TH_COMPONENT(Canvas)
  public:
    glm::vec2 reference_resolution{1280.0f, 720.0f};
    bool scale_with_screen = true;
    float match_height = 0.0f;
    /// The factor when not scaling with the screen.
    float constant_scale = 1.0f;
    /// Canvases with a higher order are drawn over, and hit before, lower ones.
    int sort_order = 0;
    bool enabled = true;

    /// Screen pixels per canvas unit on a screen of `screen` pixels.
    float scale_factor(glm::vec2 screen) const;
    /// The canvas's own frame: the whole screen.
    UiFrame root_frame(glm::vec2 screen) const;
};

} // namespace th
