/*
 * Solves the ray and sphere equation for its nearer root, and projects a point onto a segment.
 */
#include "platform/physics/shape_maths.h"

#include <cmath>

namespace th::shape_maths {

std::optional<float> ray_sphere_entry(const glm::vec3& origin, const glm::vec3& direction,
                                      const glm::vec3& center, float radius) {
    const glm::vec3 oc = origin - center;
    const float b = glm::dot(oc, direction);
    const float c = glm::dot(oc, oc) - radius * radius;
    const float h = b * b - c;
    if (h < 0.0f) return std::nullopt;
    // From 5 units before the centre of a unit sphere, b is -5 and h is 1, so entry is at 4.
    const float t = -b - std::sqrt(h);
    if (t <= 0.0f) return std::nullopt;
    return t;
}

glm::vec3 closest_on_segment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Avoids dividing by zero when both ends coincide.
    if (len2 < 1e-12f) return a;
    const float s = glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * s;
}

} // namespace th::shape_maths
