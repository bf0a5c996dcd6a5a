/*
 * Keeps a list of the world's boxes and rules out, by cheap tests on widened bounds, those that a
 * query cannot reach. of() hands out one shared index and rebuilds it in place when any of four
 * engine counters differs from the value stored at the last rebuild, so a reference obtained
 * earlier shows the new contents too.
 */
#include "platform/physics/box_index.h"

#include "platform/core/engine.h"

#include <cmath>
#include <limits>

namespace th {

namespace {
// Slack of the early tests: far more than the rounding of the exact tests they stand in front of.
constexpr float relative_slack = 1e-4f;
constexpr float absolute_slack = 1e-3f;
} // namespace

bool BoxIndex::Entry::may_touch(const glm::vec3& other_center,
                                const glm::vec3& other_extent) const {
    for (int a = 0; a < 3; ++a) {
        // Two boxes with extents of 1 pass while their centres are within 2 × 1.0001 + 0.001 =
        // 2.0012 on each axis.
        const float reach =
            (extent[a] + other_extent[a]) * (1.0f + relative_slack) + absolute_slack;
        // Written so that a NaN anywhere keeps the box in.
        if (std::abs(center[a] - other_center[a]) > reach) return false;
    }
    return true;
}

bool BoxIndex::may_be_hit(const glm::vec3& center, const glm::vec3& extent, const glm::vec3& origin,
                          const glm::vec3& direction, float range) {
    // Starts at 0, so a ray from inside the bounds is kept and left to the exact test.
    float t_in = 0.0f;
    float t_out = range * (1.0f + relative_slack) + absolute_slack;
    for (int a = 0; a < 3; ++a) {
        const float half = extent[a] * (1.0f + relative_slack) + absolute_slack;
        const float lo = center[a] - half, hi = center[a] + half;
        if (std::abs(direction[a]) < 1e-12f) {
            if (origin[a] < lo || origin[a] > hi) return false;
            continue;
        }
        float t1 = (lo - origin[a]) / direction[a];
        float t2 = (hi - origin[a]) / direction[a];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > t_in) t_in = t1;
        if (t2 < t_out) t_out = t2;
        if (t_in > t_out) return false;
    }
    return true;
}

const BoxIndex& BoxIndex::of(const Engine& engine) {
    static BoxIndex index;
    if (index.serial_ != engine.serial() || index.structure_ != engine.structure_revision() ||
        index.lookups_ != engine.lookup_revision() || index.moves_ != engine.watched_moves())
        index.rebuild(engine);
    return index;
}

void BoxIndex::rebuild(const Engine& engine) {
    entries_.clear();
    still_.clear();
    for (BoxCollider* box : engine.objects_of_type<BoxCollider>()) {
        // A box carried by a body keeps these zero bounds, so callers must check `still` before
        // using them.
        Entry e{box,
                box->attached_body() == nullptr,
                glm::vec3(0.0f),
                glm::vec3(0.0f),
                box->center,
                box->size};
        if (e.still) {
            // Watching comes before the bounds are read, since reading them is what readies the
            // transform for counting its next move.
            box->transform().watch();
            e.center = box->world_center();
            e.extent = box->world_extent();
            still_.push_back(e);
        }
        entries_.push_back(e);
    }
    // Working out the bounds cleaned the watched transforms: from here every move is counted.
    serial_ = engine.serial();
    structure_ = engine.structure_revision();
    lookups_ = engine.lookup_revision();
    moves_ = engine.watched_moves();
}

} // namespace th
