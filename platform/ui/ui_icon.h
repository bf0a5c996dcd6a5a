#pragma once
// One of the game's icons (data/icons/NAME.svg) drawn on a UI element, square, at its leading
// edge: the left, or the right while a right-to-left language is chosen. It is part of the
// element's look, not an element of its own, so it adds nothing to the scene's tree and takes no
// pointer; only the window draws it (headless runs never read the picture).
#include "platform/core/component.h"
#include "platform/ui/ui_frame.h"

#include <glm/glm.hpp>

#include <string>

namespace th {

class UiIcon : public Component {
    TH_COMPONENT(UiIcon)
  public:
    /// The icon's file name without ".svg".
    std::string name;
    /// Multiplies the picture's own colours.
    glm::vec4 tint{1.0f};
    /// Its side, in the element's units.
    float side = 32.0f;
    /// From the element's edge to the icon, in the element's units; negative puts it outside the
    /// element (a value label's coin beside its number).
    float margin = 8.0f;

    /// Where it lies on the screen for an element at `element`, drawn `scale` screen pixels to
    /// the unit, read left to right or, `right_to_left`, right to left: on whole pixels.
    ScreenRect rect_in(const ScreenRect& element, float scale, bool right_to_left) const;
};

} // namespace th
