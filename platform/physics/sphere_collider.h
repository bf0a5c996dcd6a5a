#pragma once
// A sphere collider: `radius` around `center` in the object's own space. Under an uneven scale
// it stays a sphere, its radius scaled by the largest of the object's world axis scales.
#include "platform/core/component.h"
#include "platform/physics/collider.h"

namespace th {

class SphereCollider final : public Collider {
    TH_COMPONENT(SphereCollider)
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    std::optional<RayEntry> ray_entry(const glm::vec3& origin, const glm::vec3& direction,
                                      float max_distance) const override;
    WorldBounds world_bounds() const override;
    glm::vec3 world_center() const;
    float world_radius() const;
};

} // namespace th
