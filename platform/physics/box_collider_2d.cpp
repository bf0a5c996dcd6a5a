/*
 * Measures the gap or overlap between two turned rectangles in the XY plane from their world
 * corners. Edge directions are tried as separating axes; if one separates the boxes, the nearest
 * points of the outlines give the gap and direction, otherwise the axis of least overlap gives the
 * depth and normal. Results for disabled or inactive colliders come back with is_valid false.
 */
#include "platform/physics/box_collider_2d.h"

#include "platform/core/scene_object.h"

#include <cmath>
#include <limits>

namespace th {

namespace {

using Corners = std::array<glm::vec2, 4>;

glm::vec2 closest_on_segment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 < 1e-12f) return a;
    return a + ab * glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

/// Nearest points between the outlines of two boxes known not to overlap: `from` on `a`, `to` on b.
float outline_gap(const Corners& a, const Corners& b, glm::vec2& from, glm::vec2& to) {
    float best = std::numeric_limits<float>::infinity();
    // The shortest gap between two separate convex outlines touches a corner of at least one, so
    // corners of a are tried against edges of b, then the reverse. The two points swap roles in
    // the second pass to keep from on a.
    for (int pass = 0; pass < 2; ++pass) {
        const Corners& points = pass == 0 ? a : b;
        const Corners& edges = pass == 0 ? b : a;
        for (const glm::vec2& p : points)
            for (int e = 0; e < 4; ++e) {
                const glm::vec2 q = closest_on_segment(p, edges[e], edges[(e + 1) % 4]);
                const float d = glm::length(q - p);
                if (d < best) {
                    best = d;
                    from = pass == 0 ? p : q;
                    to = pass == 0 ? q : p;
                }
            }
    }
    return best;
}

/// Overlap of the two boxes' shadows on `axis` (unit), and the sign of b's side.
float shadow_overlap(const Corners& a, const Corners& b, const glm::vec2& axis, float& side) {
    float amin = std::numeric_limits<float>::infinity(), amax = -amin, bmin = amin, bmax = -amin;
    for (const glm::vec2& p : a) {
        const float s = glm::dot(p, axis);
        amin = std::min(amin, s);
        amax = std::max(amax, s);
    }
    for (const glm::vec2& p : b) {
        const float s = glm::dot(p, axis);
        bmin = std::min(bmin, s);
        bmax = std::max(bmax, s);
    }
    // The sums of the ends are twice the midpoints, so this compares centres; equal centres give
    // +1.
    side = (bmin + bmax) >= (amin + amax) ? 1.0f : -1.0f;
    // Negative means a gap: shadows 0 to 2 and 1.5 to 3 overlap by 2 - 1.5 = 0.5.
    return std::min(amax, bmax) - std::max(amin, bmin);
}

} // namespace

std::array<glm::vec2, 4> BoxCollider2D::world_corners() const {
    const glm::mat4 m = transform().local_to_world();
    const glm::vec2 c = glm::vec2(m * glm::vec4(offset, 0.0f, 1.0f));
    const glm::vec2 ax = glm::vec2(m[0]) * (std::abs(size.x) * 0.5f);
    const glm::vec2 ay = glm::vec2(m[1]) * (std::abs(size.y) * 0.5f);
    // Neighbours in this order share an edge; outline_gap and the axes in distance rely on that.
    return {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
}

ColliderDistance2D BoxCollider2D::distance(const BoxCollider2D& other) const {
    ColliderDistance2D out;
    if (!enabled_ || !other.enabled_ || !object().active_in_hierarchy() ||
        !other.object().active_in_hierarchy())
        return out;
    out.is_valid = true;
    const Corners a = world_corners();
    const Corners b = other.world_corners();

    // Separating axes: the edge directions of both boxes.
    const glm::vec2 axes[4] = {a[1] - a[0], a[3] - a[0], b[1] - b[0], b[3] - b[0]};
    float depth = std::numeric_limits<float>::infinity();
    glm::vec2 depth_axis(0.0f);
    bool separated = false;
    for (glm::vec2 axis : axes) {
        const float len = glm::length(axis);
        if (len < 1e-9f) continue; // a flattened box: its other axis still counts
        axis /= len;
        float side = 1.0f;
        const float overlap = shadow_overlap(a, b, axis, side);
        // Boxes that just touch have an overlap of 0 and count as overlapped with distance 0.
        if (overlap < 0.0f) {
            separated = true;
            break;
        }
        if (overlap < depth) {
            depth = overlap;
            depth_axis = axis * side;
        }
    }
    // depth stays infinite when no axis was usable, that is when both boxes have shrunk to points;
    // the outline gap still works then.
    if (separated || !std::isfinite(depth)) {
        glm::vec2 from(0.0f), to(0.0f);
        out.distance = outline_gap(a, b, from, to);
        const glm::vec2 between = to - from;
        const float len = glm::length(between);
        out.normal = len > 1e-9f ? between / len : glm::vec2(0.0f);
        out.is_overlapped = out.distance <= 0.0f;
        return out;
    }
    out.distance = -depth;
    out.is_overlapped = true;
    out.normal = depth_axis;
    return out;
}

} // namespace th
