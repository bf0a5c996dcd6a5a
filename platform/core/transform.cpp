/*
 * Stores local values and derives world values from them through the chain of parents. Setters
 * write the local value and mark the cached matrix dirty here and below; the matrix is rebuilt
 * only when something next asks for it, and its inverse later still. World setters go the other
 * way, turning the wanted world value into a local one through the parent.
 */
#include "platform/core/transform.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace th {

namespace {
const Transform* parent_of(const SceneObject* o) {
    return o->parent() ? &o->parent()->transform() : nullptr;
}
} // namespace

const glm::mat4& Transform::local_to_world() const {
    if (dirty_) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), position_) *
                                glm::mat4_cast(rotation_) * glm::scale(glm::mat4(1.0f), scale_);
        const Transform* p = parent_of(owner_);
        // Asking the parent for its matrix cleans it first, which keeps the rule that mark_dirty's
        // early return depends on.
        world_ = p ? p->local_to_world() * local : local;
        dirty_ = false;
    }
    return world_;
}

const glm::mat4& Transform::world_to_local() const {
    const glm::mat4& m = local_to_world();
    if (!inverse_ok_) {
        inverse_ = glm::inverse(m);
        inverse_ok_ = true;
    }
    return inverse_;
}

void Transform::mark_dirty() {
    if (dirty_) return;
    dirty_ = true;
    inverse_ok_ = false;
    ++revision_;
    // A clean transform was worked out since the last count, so every change is counted once.
    if (watched_) owner_->engine().note_watched_move();
    for (const auto& child : owner_->children())
        child->transform().mark_dirty();
}

glm::vec3 Transform::position() const {
    const Transform* p = parent_of(owner_);
    return p ? glm::vec3(p->local_to_world() * glm::vec4(position_, 1.0f)) : position_;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent_of(owner_);
    // Only the quaternions are combined, so the scale of a parent has no part in the result.
    return p ? p->rotation() * rotation_ : rotation_;
}

void Transform::set_position(const glm::vec3& world) {
    const Transform* p = parent_of(owner_);
    // With an unturned, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored as
    // (2, 0, 0).
    set_local_position(p ? glm::vec3(p->world_to_local() * glm::vec4(world, 1.0f)) : world);
}

void Transform::set_rotation(const glm::quat& world) {
    const Transform* p = parent_of(owner_);
    // World rotation is parent times local, so the parent's inverse has to stand on the left.
    set_local_rotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::look_at(const glm::vec3& target, const glm::vec3& up) {
    set_rotation(look_rotation(target - position(), up));
}

glm::quat Transform::from_euler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::to_euler(const glm::quat& q) {
    // Inverse of from_euler: R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; element (row 1, col 2) = -sin(x).
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near 90 degrees of pitch its cosine nears zero, and with it both arguments of each atan2
    // below, so yaw and roll can no longer be told apart.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else { // looking straight up or down: fold the roll into the yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // The arc functions also give negative angles; a pitch of -10 is returned as 350.
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    return deg;
}

glm::quat Transform::look_rotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    // For forward (0, 1, 0) this gives x = (-1, 0, 0), and the resulting up is (0, 0, 1).
    if (glm::dot(x, x) < 1e-12f) x = glm::cross(glm::vec3(0, 0, 1), z); // forward is along `up`
    // Reached when forward lies along Z and `up` gave no usable axis either; any x at right angles
    // to Z will do.
    if (glm::dot(x, x) < 1e-12f) x = glm::vec3(1, 0, 0);
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

} // namespace th
