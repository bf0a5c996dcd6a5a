#pragma once
// The box colliders of the running world as the physics queries walk them: in the order of the
// lookup by type (the order every query's result depends on), each with its world bounds kept for
// as long as the box stands still. Static boxes (on objects without a rigid body) have their
// transforms watched, so the index is made again only after one of them moves, a box joins or
// leaves the world, or the world's make-up changes. The bounds only rule a box out early: every
// box that may touch is tested exactly as before, so a query's answer does not depend on the index.
#include "platform/physics/box_collider.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace th {

class Engine;

class BoxIndex {
  public:
    struct Entry {
        BoxCollider* box;
        /// On an object without a rigid body: its bounds below are kept.
        bool still;
        glm::vec3 center, extent;
        /// The box's own centre and size the bounds were worked out for.
        glm::vec3 for_center, for_size;

        /// False only when the box cannot reach the world-axis box of `center` ± `extent`
        /// (a little slack keeps rounding on the safe side).
        bool may_touch(const glm::vec3& other_center, const glm::vec3& other_extent) const;
        /// False only when the ray (unit `direction`) cannot enter the box within `range`.
        bool may_be_hit(const glm::vec3& origin, const glm::vec3& direction, float range) const {
            return BoxIndex::may_be_hit(center, extent, origin, direction, range);
        }
        /// The kept bounds still hold (the box's centre and size are as they were).
        bool current() const { return box->center == for_center && box->size == for_size; }
    };

    /// False only when the ray (unit `direction`) cannot enter the world-axis box of `center` ±
    /// `extent` within `range` (a little slack keeps rounding on the safe side).
    static bool may_be_hit(const glm::vec3& center, const glm::vec3& extent,
                           const glm::vec3& origin, const glm::vec3& direction, float range);

    /// The index of `engine`'s boxes, made again first when it is out of date.
    static const BoxIndex& of(const Engine& engine);

    /// Every box, moving ones included, in the order of the lookup by type.
    const std::vector<Entry>& entries() const { return entries_; }
    /// The boxes on objects without a rigid body, in the same order.
    const std::vector<Entry>& still() const { return still_; }

  private:
    void rebuild(const Engine& engine);

    uint64_t serial_ = 0;
    uint64_t structure_ = 0, lookups_ = 0, moves_ = 0;
    std::vector<Entry> entries_;
    std::vector<Entry> still_;
};

} // namespace th
