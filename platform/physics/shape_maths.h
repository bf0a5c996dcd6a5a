#pragma once
// Small geometry helpers shared by the colliders.
#include <glm/glm.hpp>

#include <optional>

namespace th::shape_maths {

/// Distance along a ray (unit `direction`) to where it enters a sphere, when it does ahead.
std::optional<float> ray_sphere_entry(const glm::vec3& origin, const glm::vec3& direction,
                                      const glm::vec3& center, float radius);
/// The point of segment [a, b] nearest to `p`.
glm::vec3 closest_on_segment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);

} // namespace th::shape_maths
