#pragma once
// Physics queries and settings of the running world.
//
// Ray casts see the enabled colliders (box, sphere, capsule) on objects active in the hierarchy
// whose layer is in the mask. A ray that starts inside a collider does not hit that collider.
// A ray with no direction hits nothing and says so in the log.
#include "platform/physics/ray.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace th {

class Collider;
class SceneObject;

/// One bit per layer (0 to 31): bit n set means layer n can be hit.
using LayerMask = uint32_t;

/// What a ray hit. The pointers are valid for the frame of the cast; keep a handle to hold on.
struct RaycastHit {
    Collider* collider = nullptr;
    /// The object that carries the collider.
    SceneObject* object = nullptr;
    /// That object's topmost parent (the object itself when it has none).
    SceneObject* root = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class Physics {
  public:
    static constexpr LayerMask all_layers = 0xFFFFFFFFu;
    /// Seconds of game time per step of the rigid-body integrator.
    static constexpr float fixed_step = 0.02f;

    /// The mask with only `layer` set (empty for a layer outside 0 to 31).
    static LayerMask layer_bit(int layer);
    /// True when `layer` is in `mask`.
    static bool in_mask(int layer, LayerMask mask);

    /// The nearest hit of the ray from `origin` along `direction` within `range`, if any.
    static std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float range, LayerMask mask = all_layers);
    /// The same, for a ray (from the camera, say).
    static std::optional<RaycastHit> raycast(const Ray& ray, float range,
                                             LayerMask mask = all_layers);
    /// Whether the ray hits anything within `range` (the same answer as `raycast`, sooner).
    static bool raycast_any(const glm::vec3& origin, const glm::vec3& direction, float range,
                            LayerMask mask = all_layers);
    /// Every hit of the ray within `range`, nearest first (one per collider).
    static std::vector<RaycastHit> raycast_all(const glm::vec3& origin, const glm::vec3& direction,
                                               float range, LayerMask mask = all_layers);

    /// The acceleration of bodies with gravity on; (0, -9.81, 0) at start.
    static glm::vec3 gravity();
    static void set_gravity(const glm::vec3& g);
    /// Whether bodies are kept above the ground plane y = 0 (on at start).
    static bool ground_plane();
    static void set_ground_plane(bool on);
    /// Back to the start-up settings (program start and tests).
    static void reset();
};

} // namespace th
