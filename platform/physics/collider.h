#pragma once
// A collider gives its object a shape for ray casts and for rigid bodies to rest on. Shapes are
// set in the object's own space (centre, size, radius...) and follow the object's world
// transform, rotation and scale included. Only enabled colliders on objects active in the
// hierarchy take part; the object's layer is the collider's layer.
#include "platform/core/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace th {

class RigidBody;

/// Where a ray enters a shape.
struct RayEntry {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

/// An axis-aligned box in world space.
struct WorldBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

class Collider : public Component {
  public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }

    /// Where a ray (unit `direction`) enters this shape within `max_distance`. A ray that starts
    /// inside the shape does not hit it, so a camera inside its own player's collider sees out.
    virtual std::optional<RayEntry> ray_entry(const glm::vec3& origin, const glm::vec3& direction,
                                              float max_distance) const = 0;
    /// The smallest world-axis box that holds this shape.
    virtual WorldBounds world_bounds() const = 0;
    /// The rigid body on this object or a parent that moves this collider, or null (static).
    /// Looked up again only after the world's make-up changes.
    RigidBody* attached_body() const;

    /// What the shape is made of, for the sound of steps and bullets on it ("dirt", "concrete",
    /// "wood", "metal"; empty when it does not matter).
    std::string surface;

  protected:
    /// Lengths of the object's world axes (the scale as seen from the world).
    glm::vec3 world_scale() const;

  private:
    bool enabled_ = true;
    mutable RigidBody* body_ = nullptr;
    mutable uint64_t body_revision_ = ~uint64_t(0);
};

} // namespace th
