#pragma once
// A half-line in world space: an origin and a direction of length 1.
#include <glm/glm.hpp>

namespace th {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    /// The point `distance` along the ray.
    glm::vec3 point_at(float distance) const { return origin + direction * distance; }
};

} // namespace th
