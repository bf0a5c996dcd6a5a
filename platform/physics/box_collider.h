#pragma once
// A box collider: a box of `size` around `center`, both in the object's own space.
#include "platform/core/component.h"
#include "platform/physics/collider.h"

#include <array>

namespace th {

class BoxCollider final : public Collider {
    TH_COMPONENT(BoxCollider)
  public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    std::optional<RayEntry> ray_entry(const glm::vec3& origin, const glm::vec3& direction,
                                      float max_distance) const override;
    WorldBounds world_bounds() const override;
    /// The box in world space: its centre and its three half-extent axes (rotated and scaled).
    glm::vec3 world_center() const;
    std::array<glm::vec3, 3> world_half_axes() const;
    /// The half sizes of `world_bounds` (its centre is `world_center`).
    glm::vec3 world_extent() const;

  private:
    // The box in world space, worked out again only when the transform, the centre or the size
    // has changed since.
    struct World {
        glm::vec3 center;
        std::array<glm::vec3, 3> half;
        glm::vec3 extent;
        bool flat; // scaled flat: no ray enters it
    };
    const World& world() const;
    mutable World world_{};
    mutable uint32_t world_revision_ = 0;
    mutable glm::vec3 world_for_center_{0.0f}, world_for_size_{0.0f};
    mutable bool world_known_ = false;
};

} // namespace th
