#pragma once
// A flat box collider in the XY plane, for flat (screen) layouts: a box of `size` around `offset`
// in the object's own space, following the object's world position, its turn about Z and its
// scale. The Z coordinate plays no part.
#include "platform/core/component.h"

#include <glm/glm.hpp>

#include <array>

namespace th {

/// How far apart two flat colliders are.
struct ColliderDistance2D {
    /// False when either collider is disabled or not on an object active in the hierarchy.
    bool is_valid = false;
    /// The gap between the shapes; negative (minus the depth) when they overlap.
    float distance = 0.0f;
    bool is_overlapped = false;
    /// Unit direction from the first shape toward the second (zero when it is undefined).
    glm::vec2 normal{0.0f};
};

class BoxCollider2D : public Component {
    TH_COMPONENT(BoxCollider2D)
  public:
    glm::vec2 offset{0.0f};
    glm::vec2 size{1.0f};

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }

    /// The distance from this collider to `other`.
    ColliderDistance2D distance(const BoxCollider2D& other) const;
    /// The four corners in world XY, going round the box.
    std::array<glm::vec2, 4> world_corners() const;

  private:
    bool enabled_ = true;
};

} // namespace th
