#pragma once
// Draws the element's image as a crosshair: four thin lines round an open middle, in the image's
// colour (so whatever tints the image tints the crosshair). A backend that draws the world also
// turns it red while the view's centre rests on a living enemy soldier.
#include "platform/core/component.h"

namespace th {

class Reticle : public Component {
    TH_COMPONENT(Reticle)
  public:
    /// Pixels (canvas units) from the centre to where each line starts.
    float gap = 6.0f;
    /// Length of each line.
    float length = 9.0f;
    /// Thickness of the lines.
    float thickness = 2.0f;
};

} // namespace th
