#pragma once
// The part of an image's rectangle that its fill shows, as a triangle fan in the rectangle's unit
// square (0 to 1 from the left and from the bottom): the first point is the hub, every next pair
// of points with the hub is one triangle. Radial fills are measured as angles in the unit square,
// so on a rectangle that is not square the edges of the fill stretch with it.
#include "platform/ui/image.h"

#include <glm/glm.hpp>

#include <vector>

namespace th {

/// The fan of what `image`'s fill shows (empty when nothing is shown).
std::vector<glm::vec2> image_fill_fan(FillMethod method, int origin, bool clockwise, float amount);

/// Area of a fan made by `image_fill_fan`, in units of the square.
float fan_area(const std::vector<glm::vec2>& fan);

} // namespace th
