#pragma once
// What UI graphics (images, raw images, text labels) share: a colour, an enabled flag (a disabled
// graphic is not drawn and takes no pointer hits) and whether it is a pointer target.
#include "platform/core/component.h"
#include "platform/ui/colour.h"

namespace th {

class UiGraphic : public Component {
  public:
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool enabled = true;
    /// Pointers that land on this graphic stop here (and go to its object's handlers, or its
    /// parents').
    bool pointer_target = true;
};

} // namespace th
