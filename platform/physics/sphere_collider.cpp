/*
 * Answers ray and bounds queries for a sphere from a world-space copy that `world` keeps and
 * refreshes on demand, so repeated queries on an unchanged sphere skip the matrix work.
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
    // An origin exactly on the surface counts as inside too.
    if (glm::dot(oc, oc) <= r * r) return std::nullopt;
    const auto t = shape_maths::ray_sphere_entry(origin, direction, c, r);
    if (!t || *t > max_distance) return std::nullopt;
    return RayEntry{*t, glm::normalize(origin + direction * *t - c)};
}

const SphereCollider::World& SphereCollider::world() const {
    const uint32_t revision = transform().revision();
    // `center` and `radius` are public and can change without touching the transform's revision,
    // so their last values are compared as well.
    if (world_known_ && world_revision_ == revision && world_for_center_ == center &&
        world_for_radius_ == radius)
        return world_;
    world_.center = glm::vec3(transform().local_to_world() * glm::vec4(center, 1.0f));
    const glm::vec3 s = world_scale();
    // A negative radius counts by its size: -0.5 under scales (1, 3, 2) gives 1.5.
    world_.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    world_revision_ = revision;
    world_for_center_ = center;
    world_for_radius_ = radius;
    world_known_ = true;
    return world_;
}

WorldBounds SphereCollider::world_bounds() const {
    const glm::vec3 c = world_center();
    const glm::vec3 r(world_radius());
    return {c - r, c + r};
}

} // namespace th
