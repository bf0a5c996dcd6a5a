#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_index.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace th {

namespace {

const glm::vec3 default_gravity{0.0f, -9.81f, 0.0f};
glm::vec3 g_gravity = default_gravity;
bool g_ground = true;

/// The unit direction of a ray, or nothing (said in the log) when it has none.
std::optional<glm::vec3> unit_direction(const glm::vec3& origin, const glm::vec3& direction) {
    const float len2 = glm::dot(direction, direction);
    if (!std::isfinite(len2) || len2 < 1e-12f) {
        log_warning("ray cast from ({}, {}, {}) has no direction; it hits nothing", origin.x,
                    origin.y, origin.z);
        return std::nullopt;
    }
    return direction / std::sqrt(len2);
}

/// Walks every collider a ray may hit, in the order of the results: boxes, spheres, then
/// capsules, each in the order of the lookup by type. `visit(collider, entry)` returns false to
/// stop the walk.
template <class Visit>
void cast(const Engine& engine, const glm::vec3& origin, const glm::vec3& dir, float range,
          LayerMask mask, Visit&& visit) {
    for (const BoxIndex::Entry& e : BoxIndex::of(engine).entries()) {
        const BoxCollider* c = e.box;
        if (!c->enabled() || !Physics::in_mask(c->object().layer(), mask)) continue;
        // The bounds rule a box out before the exact test: kept ones for a still box, the box's
        // own (worked out once per move) for one a body carries.
        if (e.still && e.current()
                ? !e.may_be_hit(origin, dir, range)
                : !BoxIndex::may_be_hit(c->world_center(), c->world_extent(), origin, dir, range))
            continue;
        if (const auto entry = c->ray_entry(origin, dir, range))
            if (!visit(*c, *entry)) return;
    }
    auto others = [&](auto list) {
        for (auto* c : list) {
            if (!c->enabled() || !Physics::in_mask(c->object().layer(), mask)) continue;
            if (const auto entry = c->ray_entry(origin, dir, range))
                if (!visit(*c, *entry)) return false;
        }
        return true;
    };
    if (others(engine.objects_of_type<SphereCollider>()))
        others(engine.objects_of_type<CapsuleCollider>());
}

RaycastHit hit_of(const Collider& c, const RayEntry& entry, const glm::vec3& origin,
                  const glm::vec3& dir) {
    SceneObject& o = c.object();
    return {const_cast<Collider*>(&c),     &o,           &o.root(),
            origin + dir * entry.distance, entry.normal, entry.distance};
}

} // namespace

// Layer 3 gives 8. Layers outside 0 to 31 give 0, which matches no mask, and the check also avoids
// an undefined shift.
LayerMask Physics::layer_bit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask(1) << layer : 0;
}

bool Physics::in_mask(int layer, LayerMask mask) {
    return (layer_bit(layer) & mask) != 0;
}

std::vector<RaycastHit> Physics::raycast_all(const glm::vec3& origin, const glm::vec3& direction,
                                             float range, LayerMask mask) {
    std::vector<RaycastHit> hits;
    const auto dir = unit_direction(origin, direction);
    if (!dir || !(range > 0.0f) || !Engine::exists()) return hits;
    cast(Engine::current(), origin, *dir, range, mask,
         [&](const Collider& c, const RayEntry& entry) {
             hits.push_back(hit_of(c, entry, origin, *dir));
             return true;
         });
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float range, LayerMask mask) {
    const auto dir = unit_direction(origin, direction);
    if (!dir || !(range > 0.0f) || !Engine::exists()) return std::nullopt;
    // The first of the nearest, as the sorted list of every hit would have it first.
    const Collider* best = nullptr;
    RayEntry best_entry;
    cast(Engine::current(), origin, *dir, range, mask,
         [&](const Collider& c, const RayEntry& entry) {
             if (!best || entry.distance < best_entry.distance) {
                 best = &c;
                 best_entry = entry;
             }
             return true;
         });
    if (!best) return std::nullopt;
    return hit_of(*best, best_entry, origin, *dir);
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float range, LayerMask mask) {
    return raycast(ray.origin, ray.direction, range, mask);
}

bool Physics::raycast_any(const glm::vec3& origin, const glm::vec3& direction, float range,
                          LayerMask mask) {
    const auto dir = unit_direction(origin, direction);
    if (!dir || !(range > 0.0f) || !Engine::exists()) return false;
    bool hit = false;
    cast(Engine::current(), origin, *dir, range, mask, [&](const Collider&, const RayEntry&) {
        hit = true;
        return false;
    });
    return hit;
}

glm::vec3 Physics::gravity() {
    return g_gravity;
}
void Physics::set_gravity(const glm::vec3& g) {
    g_gravity = g;
}
bool Physics::ground_plane() {
    return g_ground;
}
void Physics::set_ground_plane(bool on) {
    g_ground = on;
}

void Physics::reset() {
    g_gravity = default_gravity;
    g_ground = true;
}

} // namespace th
