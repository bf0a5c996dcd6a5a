/*
 * Advances a body in fixed steps, then settles it against its surroundings. Frame time gathers in
 * `pending_` and `step` spends it: gravity and frozen axes alter the velocities, the object is
 * moved and turned, and only then is the new place corrected. The correction goes through static
 * boxes, other capsules and the ground plane in that order, summing the pushes in `moved` and
 * writing the position once at the end. The pose itself lives in the object's transform.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_index.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace th {

TH_OPERATIONS(RigidBody)

namespace {

/// The shortest push that takes a world-axis box out of an oriented box, or zero when they do not
/// overlap. Tested on the face axes of both boxes.
glm::vec3 push_out_of_box(const WorldBounds& body, const BoxCollider& box) {
    const glm::vec3 ca = (body.min + body.max) * 0.5f;
    const glm::vec3 ea = (body.max - body.min) * 0.5f;
    const glm::vec3 cb = box.world_center();
    const auto half = box.world_half_axes();
    const glm::vec3 between = cb - ca;

    glm::vec3 axes[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, half[0], half[1], half[2]};
    float best = std::numeric_limits<float>::infinity();
    glm::vec3 push(0.0f);
    for (glm::vec3 axis : axes) {
        const float len = glm::length(axis);
        // A box flattened to nothing along an axis has no direction there, and dividing by that
        // length would give NaN.
        if (len < 1e-9f) continue;
        axis /= len;
        const float ra = glm::dot(ea, glm::abs(axis));
        const float rb = std::abs(glm::dot(half[0], axis)) + std::abs(glm::dot(half[1], axis)) +
                         std::abs(glm::dot(half[2], axis));
        const float d = glm::dot(between, axis);
        const float overlap = ra + rb - std::abs(d);
        // One axis with a gap, or mere touching, proves the boxes apart, so the push found so far
        // is dropped.
        if (overlap <= 0.0f) return glm::vec3(0.0f);
        if (overlap < best) {
            best = overlap;
            // The push points away from the box. With ra 1, rb 0.5 and d -1.4 on the y axis, the
            // overlap is 0.1 and the body, being above, goes up by 0.1.
            push = axis * (d > 0.0f ? -overlap : overlap);
        }
    }
    return push;
}

void remove_velocity_into(glm::vec3& v, const glm::vec3& push) {
    const float len = glm::length(push);
    if (len < 1e-12f) return;
    const glm::vec3 n = push / len;
    const float into = glm::dot(v, n);
    // Only motion against the push is taken out, so sliding stays: (3, -4, 0) with an upward push
    // becomes (3, 0, 0).
    if (into < 0.0f) v -= n * into;
}

} // namespace

glm::vec3 RigidBody::position() const {
    return transform().position();
}
void RigidBody::set_position(const glm::vec3& world) {
    transform().set_position(world);
}
glm::quat RigidBody::rotation() const {
    return transform().rotation();
}
void RigidBody::set_rotation(const glm::quat& world) {
    transform().set_rotation(world);
}

void RigidBody::on_frame() {
    if (is_kinematic) {
        // Drops leftover time, so a body that stops being kinematic does not catch up on it.
        pending_ = 0.0f;
        return;
    }
    pending_ += object().engine().delta();
    // A hair of slack so that frames adding up to a whole number of steps take all of them.
    while (pending_ >= Physics::fixed_step - 1e-6f) {
        // The rest carries over: from zero, a 0.05 s frame takes two steps and leaves 0.01.
        pending_ -= Physics::fixed_step;
        step(Physics::fixed_step);
    }
}

void RigidBody::step(float dt) {
    if (is_kinematic) return;
    if (use_gravity) velocity += Physics::gravity() * dt;
    for (int a = 0; a < 3; ++a) {
        // Shifting the x bit by `a` gives the y and z bits (1, 2, 4 and 8, 16, 32). This comes
        // after gravity so that a frozen y gathers no fall speed.
        if (constraints & (freeze_position_x << a)) velocity[a] = 0.0f;
        if (constraints & (freeze_rotation_x << a)) angular_velocity[a] = 0.0f;
    }
    set_position(position() + velocity * dt);
    const float speed = glm::length(angular_velocity);
    // Without spin there is no axis to divide out. Multiplying on the left turns the body about
    // world axes.
    if (speed > 1e-9f)
        set_rotation(glm::angleAxis(speed * dt, angular_velocity / speed) * rotation());
    push_out_of_surroundings();
}

const std::vector<Collider*>& RigidBody::own_colliders() {
    const Engine& e = object().engine();
    if (own_structure_ != e.structure_revision() || own_lookups_ != e.lookup_revision()) {
        own_.clear();
        object().get_all_in_children<Collider>(own_);
        // A child collider attached to a different body moves with that one and must not widen
        // this body's box.
        std::erase_if(own_, [this](Collider* c) { return c->attached_body() != this; });
        own_structure_ = e.structure_revision();
        own_lookups_ = e.lookup_revision();
    }
    return own_;
}

void RigidBody::push_out_of_surroundings() {
    bool any = false;
    // Starts inside out, so the first enabled collider sets both corners.
    WorldBounds bounds{glm::vec3(std::numeric_limits<float>::infinity()),
                       glm::vec3(-std::numeric_limits<float>::infinity())};
    for (Collider* c : own_colliders()) {
        if (!c->enabled()) continue;
        const WorldBounds b = c->world_bounds();
        bounds.min = glm::min(bounds.min, b.min);
        bounds.max = glm::max(bounds.max, b.max);
        any = true;
    }
    // With no enabled collider the body counts as a single point; the infinite corners must not
    // reach the sums below.
    if (!any) bounds = {position(), position()};

    glm::vec3 moved(0.0f);
    glm::vec3 centre = (bounds.min + bounds.max) * 0.5f, extent = (bounds.max - bounds.min) * 0.5f;
    for (const BoxIndex::Entry& e : BoxIndex::of(object().engine()).still()) {
        BoxCollider* box = e.box;
        // The quick reject is used only while the entry is current; otherwise the full test
        // decides.
        if (!box->enabled() || (e.current() && !e.may_touch(centre, extent))) continue;
        const glm::vec3 push = push_out_of_box(bounds, *box);
        if (push == glm::vec3(0.0f)) continue;
        // Later boxes must be tested against the body as already pushed, though its transform has
        // not moved yet.
        bounds.min += push;
        bounds.max += push;
        centre = (bounds.min + bounds.max) * 0.5f;
        extent = (bounds.max - bounds.min) * 0.5f;
        moved += push;
        remove_velocity_into(velocity, push);
    }
    // Upright capsules of two moving bodies (people) keep apart: each takes half of the way out
    // in its own step, sideways only, so neither walks through the other. Kinematic bodies (a
    // body lying dead) stop nobody.
    if (const CapsuleCollider* mine = object().get<CapsuleCollider>(); mine && mine->enabled()) {
        const CapsuleCollider::WorldShape me = mine->world_shape();
        for (CapsuleCollider* other : object().engine().objects_of_type<CapsuleCollider>()) {
            const RigidBody* body = other->attached_body();
            if (other == mine || !other->enabled() || !body || body == this || body->is_kinematic)
                continue;
            const CapsuleCollider::WorldShape them = other->world_shape();
            // `me` was read before the box pushes, so `moved` is added wherever it is used.
            const float my_low = std::min(me.a.y, me.b.y) - me.radius + moved.y;
            const float my_high = std::max(me.a.y, me.b.y) + me.radius + moved.y;
            if (my_high <= std::min(them.a.y, them.b.y) - them.radius ||
                my_low >= std::max(them.a.y, them.b.y) + them.radius)
                continue;
            const glm::vec3 mid = (me.a + me.b) * 0.5f + moved,
                            their_mid = (them.a + them.b) * 0.5f;
            glm::vec2 apart(mid.x - their_mid.x, mid.z - their_mid.z);
            const float need = me.radius + them.radius;
            const float d = glm::length(apart);
            if (d >= need) continue;
            // Capsules on the same spot give no direction to part in, so x is taken.
            apart = d > 1e-5f ? apart / d : glm::vec2(1.0f, 0.0f);
            // Radii of 0.4 each and a distance of 0.6 leave 0.2 to clear, of which this body takes
            // 0.1.
            const glm::vec3 push = glm::vec3(apart.x, 0.0f, apart.y) * ((need - d) * 0.5f);
            moved += push;
            remove_velocity_into(velocity, push);
        }
    }
    if (Physics::ground_plane() && bounds.min.y < 0.0f) {
        // The capsule pushes are level, so this lowest y still holds; at -0.1 the body rises by
        // 0.1.
        moved.y -= bounds.min.y;
        if (velocity.y < 0.0f) velocity.y = 0.0f;
    }
    if (moved != glm::vec3(0.0f)) set_position(position() + moved);
}

} // namespace th
