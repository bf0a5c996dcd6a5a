/*
 * Works out a box's world-space shape and where a ray enters it. The accessors and the ray test go
 * through world(), which refreshes one cached record when its inputs change; the ray test then
 * works in the object's own space, where the box lies along the axes.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/scene_object.h"

#include <cmath>
#include <limits>

namespace th {

const BoxCollider::World& BoxCollider::world() const {
    const Transform& t = transform();
    // Centre and size are public and can be written without notice, so they are compared by value
    // beside the transform's revision.
    if (world_known_ && world_revision_ == t.revision() && world_for_center_ == center &&
        world_for_size_ == size)
        return world_;
    const glm::mat4& m = t.local_to_world();
    world_.center = glm::vec3(m * glm::vec4(center, 1.0f));
    const glm::mat3 m3(m);
    const glm::vec3 half = glm::abs(size) * 0.5f;
    world_.half = {m3[0] * half.x, m3[1] * half.y, m3[2] * half.z};
    // Half the width of the upright box around the turned one: a cube of size 2 turned 45 degrees
    // about Y reaches 0.707 + 0.707 = 1.414 along X.
    world_.extent = glm::abs(world_.half[0]) + glm::abs(world_.half[1]) + glm::abs(world_.half[2]);
    world_.flat = std::abs(glm::determinant(m3)) < 1e-12f;
    world_revision_ = t.revision();
    world_for_center_ = center;
    world_for_size_ = size;
    world_known_ = true;
    return world_;
}

std::optional<RayEntry> BoxCollider::ray_entry(const glm::vec3& origin, const glm::vec3& direction,
                                               float max_distance) const {
    const World& w = world();
    if (w.flat) return std::nullopt; // flattened away
    // The transform keeps its inverse until it changes; bounds alone (a moving body's) never
    // need it.
    const glm::mat4& inv = transform().world_to_local();
    // In the box's own space the ray keeps its parameter, so distances stay world distances.
    const glm::vec3 o = glm::vec3(inv * glm::vec4(origin, 1.0f));
    // Left at its own length: under a scale of 2 a unit direction becomes 0.5 long, which makes t
    // come out in world units.
    const glm::vec3 d = glm::vec3(inv * glm::vec4(direction, 0.0f));
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const glm::vec3 lo = center - half, hi = center + half;

    float t_in = -std::numeric_limits<float>::infinity();
    float t_out = std::numeric_limits<float>::infinity();
    int axis_in = -1;
    float sign_in = 0.0f;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return std::nullopt;
            continue;
        }
        float t1 = (lo[a] - o[a]) / d[a];
        float t2 = (hi[a] - o[a]) / d[a];
        float s = -1.0f; // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > t_in) {
            t_in = t1;
            axis_in = a;
            sign_in = s;
        }
        t_out = std::min(t_out, t2);
        if (t_in > t_out) return std::nullopt;
    }
    // An entry at zero or below means that the ray starts inside or on the box, or has it behind.
    if (axis_in < 0 || t_in <= 0.0f || t_in > max_distance) return std::nullopt;

    glm::vec3 local_normal(0.0f);
    local_normal[axis_in] = sign_in;
    // Normals go by the inverse transpose, or an uneven scale would tilt them off the face.
    const glm::vec3 n = glm::transpose(glm::mat3(inv)) * local_normal;
    return RayEntry{t_in, glm::normalize(n)};
}

glm::vec3 BoxCollider::world_center() const {
    return world().center;
}

std::array<glm::vec3, 3> BoxCollider::world_half_axes() const {
    return world().half;
}

glm::vec3 BoxCollider::world_extent() const {
    return world().extent;
}

WorldBounds BoxCollider::world_bounds() const {
    const World& w = world();
    return {w.center - w.extent, w.center + w.extent};
}

} // namespace th
