/*
 * Casts rays by going through the box, sphere and capsule colliders that the engine finds,
 * collecting the entries and sorting them by distance; the single-hit form takes the first.
 * Gravity and the ground-plane switch are process-wide values kept here, which reset puts back to
 * their defaults.
 */
#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace th {

namespace {

const glm::vec3 default_gravity{0.0f, -9.81f, 0.0f};
glm::vec3 g_gravity = default_gravity;
bool g_ground = true;

template <class Shape>
void cast_against(const Engine& engine, const glm::vec3& origin, const glm::vec3& dir, float range,
                  LayerMask mask, std::vector<RaycastHit>& out) {
    for (Shape* c : engine.find_objects_of_type<Shape>()) {
        if (!c->enabled() || !Physics::in_mask(c->object().layer(), mask)) continue;
        const auto entry = c->ray_entry(origin, dir, range);
        if (!entry) continue;
        SceneObject& o = c->object();
        // dir has unit length, so the entry distance leads straight to the hit point.
        out.push_back(
            {c, &o, &o.root(), origin + dir * entry->distance, entry->normal, entry->distance});
    }
}

} // namespace

// Layer 3 gives 8. Layers outside 0 to 31 give 0, which matches no mask, and the check also avoids
// an undefined shift.
LayerMask Physics::layer_bit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask(1) << layer : 0;
}

bool Physics::in_mask(int layer, LayerMask mask) { return (layer_bit(layer) & mask) != 0; }

std::vector<RaycastHit> Physics::raycast_all(const glm::vec3& origin, const glm::vec3& direction,
                                             float range, LayerMask mask) {
    std::vector<RaycastHit> hits;
    const float len2 = glm::dot(direction, direction);
    if (!std::isfinite(len2) || len2 < 1e-12f) {
        log_warning("ray cast from ({}, {}, {}) has no direction; it hits nothing", origin.x,
                    origin.y, origin.z);
        return hits;
    }
    // Written as a negation so that a NaN range is refused along with zero and negative ones.
    if (!(range > 0.0f) || !Engine::exists()) return hits;
    // Normalising makes range and hit distances world lengths, however long the given direction
    // is: (0, 0, 2) with range 10 still reaches 10.
    const glm::vec3 dir = direction / std::sqrt(len2);
    const Engine& engine = Engine::current();
    cast_against<BoxCollider>(engine, origin, dir, range, mask, hits);
    cast_against<SphereCollider>(engine, origin, dir, range, mask, hits);
    cast_against<CapsuleCollider>(engine, origin, dir, range, mask, hits);
    // Stable, so hits at equal distances stay in the order box, sphere, capsule.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float range, LayerMask mask) {
    auto hits = raycast_all(origin, direction, range, mask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float range, LayerMask mask) {
    return raycast(ray.origin, ray.direction, range, mask);
}

glm::vec3 Physics::gravity() { return g_gravity; }
void Physics::set_gravity(const glm::vec3& g) { g_gravity = g; }
bool Physics::ground_plane() { return g_ground; }
void Physics::set_ground_plane(bool on) { g_ground = on; }

void Physics::reset() {
    g_gravity = default_gravity;
    g_ground = true;
}

} // namespace th
