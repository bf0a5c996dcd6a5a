/*
 * Places the sphere in world space from the object's transform, and answers ray and bounds queries
 * from that world centre and radius, computed afresh on each call.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/core/scene_object.h"
#include "platform/physics/shape_maths.h"

#include <algorithm>
#include <cmath>

namespace th {

std::optional<RayEntry> SphereCollider::ray_entry(const glm::vec3& origin,
                                                  const glm::vec3& direction,
                                                  float max_distance) const {
    const glm::vec3 c = world_center();
    const float r = world_radius();
    const glm::vec3 oc = origin - c;
    // A start exactly on the surface counts as inside.
    if (glm::dot(oc, oc) <= r * r) return std::nullopt;
    const auto t = shape_maths::ray_sphere_entry(origin, direction, c, r);
    if (!t || *t > max_distance) return std::nullopt;
    // The normal runs from the centre to the entry point.
    return RayEntry{*t, glm::normalize(origin + direction * *t - c)};
}

glm::vec3 SphereCollider::world_center() const {
    return glm::vec3(transform().local_to_world() * glm::vec4(center, 1.0f));
}

float SphereCollider::world_radius() const {
    const glm::vec3 s = world_scale();
    // A negative radius counts as positive; radius 0.5 under scale (1, 3, 2) gives 1.5.
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

WorldBounds SphereCollider::world_bounds() const {
    const glm::vec3 c = world_center();
    const glm::vec3 r(world_radius());
    return {c - r, c + r};
}

} // namespace th
