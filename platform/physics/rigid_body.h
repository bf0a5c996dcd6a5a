#pragma once
// A rigid body moves its object under its velocity and gravity, in fixed steps of game time
// (`Physics::fixed_step`; nothing moves while the game is frozen).
//
// Collision response is deliberately simple: after each step the body's colliders (its own and
// its children's, as one world-axis box) are pushed back above the ground plane y = 0 and out of
// static box colliders (boxes on objects without a body), along the shortest way out, and the
// part of the velocity that points into the surface is removed. Two moving bodies with upright
// capsules on their own objects (the player, the soldiers) keep apart sideways, each taking half
// of the way out in its step; otherwise bodies do not push each other, and static spheres and
// capsules do not stop bodies.
#include "platform/core/behaviour.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace th {

class Collider;

class RigidBody final : public Behaviour {
    TH_BEHAVIOUR(RigidBody)
  public:
    /// Constraint bits, combined with |.
    enum Constraint : uint8_t {
        constraints_none = 0,
        freeze_position_x = 1,
        freeze_position_y = 2,
        freeze_position_z = 4,
        freeze_position = 7,
        freeze_rotation_x = 8,
        freeze_rotation_y = 16,
        freeze_rotation_z = 32,
        freeze_rotation = 56,
        freeze_all = 63,
    };

    /// World velocity in units per second.
    glm::vec3 velocity{0.0f};
    /// World angular velocity in radians per second (axis times speed).
    glm::vec3 angular_velocity{0.0f};
    bool use_gravity = true;
    /// Moved only by code: no gravity, no velocity, no collision response.
    bool is_kinematic = false;
    uint8_t constraints = constraints_none;
    float mass = 1.0f;

    /// The body's world position (its object's).
    glm::vec3 position() const;
    /// Moves the body (its object) to a world position at once.
    void set_position(const glm::vec3& world);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& world);

    /// Advances the body by one integrator step of `dt` seconds (the frame runs this as needed).
    void step(float dt);

  protected:
    void on_frame() override;

  private:
    void push_out_of_surroundings();
    /// The enabled-or-not colliders this body moves (its own and its children's, on objects active
    /// in the hierarchy), collected again only after the world's make-up changes.
    const std::vector<Collider*>& own_colliders();

    float pending_ = 0.0f; // game time not yet stepped
    std::vector<Collider*> own_;
    uint64_t own_structure_ = ~uint64_t(0), own_lookups_ = ~uint64_t(0);
};

} // namespace th
