#pragma once
// A sphere collider: `radius` around `center` in the object's own space. Under an uneven scale
// it stays a sphere, its radius scaled by the largest of the object's world axis scales.
#include "platform/core/component.h"
#include "platform/physics/collider.h"

#include <cstdint>

namespace th {

class SphereCollider final : public Collider {
    TH_COMPONENT(SphereCollider)
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    std::optional<RayEntry> ray_entry(const glm::vec3& origin, const glm::vec3& direction,
                                      float max_distance) const override;
    WorldBounds world_bounds() const override;
    /// The sphere in world space, worked out again only when the transform, the centre or the
    /// radius has changed since.
    glm::vec3 world_center() const { return world().center; }
    float world_radius() const { return world().radius; }

  private:
    struct World {
        glm::vec3 center;
        float radius;
    };
    const World& world() const;
    mutable World world_{};
    mutable uint32_t world_revision_ = 0;
    mutable glm::vec3 world_for_center_{0.0f};
    mutable float world_for_radius_ = 0.0f;
    mutable bool world_known_ = false;
};

} // namespace th
