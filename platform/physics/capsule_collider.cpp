/*
 * Turns a capsule into a world-space segment with a radius and tests rays against it.
 * world_shape() caches what shape_of() computes, and both the ray test and the bounds start from
 * it. A ray meets the shape at the nearest of up to three candidates: the side and the two end
 * spheres.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/core/scene_object.h"
#include "platform/physics/shape_maths.h"

#include <algorithm>
#include <cmath>

namespace th {

CapsuleCollider::WorldShape CapsuleCollider::world_shape() const {
    const uint32_t revision = transform().revision();
    if (!shape_known_ || shape_revision_ != revision || shape_for_center_ != center ||
        shape_for_radius_ != radius || shape_for_height_ != height || shape_for_axis_ != axis) {
        shape_ = shape_of();
        shape_revision_ = revision;
        shape_for_center_ = center;
        shape_for_radius_ = radius;
        shape_for_height_ = height;
        shape_for_axis_ = axis;
        shape_known_ = true;
    }
    return shape_;
}

CapsuleCollider::WorldShape CapsuleCollider::shape_of() const {
    const glm::mat4& m = transform().local_to_world();
    const int k = static_cast<int>(axis);
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    const glm::vec3 along = glm::vec3(m[k]);
    const float along_scale = glm::length(along);
    float side_scale = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != k) side_scale = std::max(side_scale, glm::length(glm::vec3(m[i])));
    // With radius 0.5, height 2, axis y and scale (1, 3, 2), r is 0.5 × 2 = 1 and half is 2 × 3 ×
    // 0.5 - 1 = 2.
    const float r = std::abs(radius) * side_scale;
    // A capsule shorter than its width is a sphere.
    const float half = std::max(std::abs(height) * along_scale * 0.5f - r, 0.0f);
    const glm::vec3 dir = along_scale > 1e-12f ? along / along_scale : glm::vec3(0.0f);
    return {c - dir * half, c + dir * half, r};
}

std::optional<RayEntry> CapsuleCollider::ray_entry(const glm::vec3& origin,
                                                   const glm::vec3& direction,
                                                   float max_distance) const {
    const WorldShape s = world_shape();
    const glm::vec3 near_axis = shape_maths::closest_on_segment(origin, s.a, s.b);
    if (glm::dot(origin - near_axis, origin - near_axis) <= s.radius * s.radius)
        return std::nullopt;

    std::optional<float> best;
    auto consider = [&](std::optional<float> t) {
        if (t && (!best || *t < *best)) best = t;
    };
    // The side: the ray against the infinite cylinder, kept where the hit lies between the ends.
    const glm::vec3 ba = s.b - s.a;
    const glm::vec3 oa = origin - s.a;
    const float baba = glm::dot(ba, ba);
    if (baba > 1e-12f) {
        const float bard = glm::dot(ba, direction);
        const float baoa = glm::dot(ba, oa);
        // The quadratic's terms are multiplied by baba, so no division by the axis length is
        // needed. With a = (0, 0, 0), b = (0, 2, 0), radius 0.5 and a ray from (-3, 1, 0) along
        // +x, qa = 4, qb = -12, qc = 35 and h = 4, so t = (12 - 2) / 4 = 2.5.
        const float qa = baba - bard * bard;
        const float qb = baba * glm::dot(direction, oa) - baoa * bard;
        const float qc = baba * glm::dot(oa, oa) - baoa * baoa - s.radius * s.radius * baba;
        const float h = qb * qb - qa * qc;
        // qa is near zero for a ray along the axis, which can enter only through an end sphere.
        if (qa > 1e-12f && h >= 0.0f) {
            const float t = (-qb - std::sqrt(h)) / qa;
            // y is the distance along the axis times the axis length, so the ends lie at 0 and
            // baba.
            const float y = baoa + t * bard;
            if (t > 0.0f && y > 0.0f && y < baba) consider(t);
        }
    }
    consider(shape_maths::ray_sphere_entry(origin, direction, s.a, s.radius));
    consider(shape_maths::ray_sphere_entry(origin, direction, s.b, s.radius));
    if (!best || *best > max_distance) return std::nullopt;

    const glm::vec3 p = origin + direction * *best;
    const glm::vec3 n = p - shape_maths::closest_on_segment(p, s.a, s.b);
    const float len = glm::length(n);
    return RayEntry{*best, len > 1e-12f ? n / len : -direction};
}

WorldBounds CapsuleCollider::world_bounds() const {
    const WorldShape s = world_shape();
    const glm::vec3 r(s.radius);
    // The end spheres reach r in every direction, so these bounds fit the shape exactly.
    return {glm::min(s.a, s.b) - r, glm::max(s.a, s.b) + r};
}

} // namespace th
