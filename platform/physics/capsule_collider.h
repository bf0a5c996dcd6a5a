#pragma once
// A capsule collider: a cylinder of `radius` capped by two half-spheres, `height` long from end
// to end along one of the object's own axes, around `center`. The height follows the scale of
// that axis and the radius the larger scale of the other two.
#include "platform/core/component.h"
#include "platform/physics/collider.h"

#include <cstdint>

namespace th {

enum class CapsuleAxis { x = 0, y = 1, z = 2 };

class CapsuleCollider final : public Collider {
    TH_COMPONENT(CapsuleCollider)
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleAxis axis = CapsuleAxis::y;

    std::optional<RayEntry> ray_entry(const glm::vec3& origin, const glm::vec3& direction,
                                      float max_distance) const override;
    WorldBounds world_bounds() const override;

    /// The capsule in world space: the two centres of its end spheres and its radius.
    struct WorldShape {
        glm::vec3 a, b;
        float radius;
    };
    /// Worked out again only when the transform or the shape has changed since.
    WorldShape world_shape() const;

  private:
    WorldShape shape_of() const;
    mutable WorldShape shape_{};
    mutable uint32_t shape_revision_ = 0;
    mutable glm::vec3 shape_for_center_{0.0f};
    mutable float shape_for_radius_ = 0.0f, shape_for_height_ = 0.0f;
    mutable CapsuleAxis shape_for_axis_ = CapsuleAxis::y;
    mutable bool shape_known_ = false;
};

} // namespace th
