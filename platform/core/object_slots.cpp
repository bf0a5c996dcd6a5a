/*
 * Issues object ids from a growing table of slots, raising a slot's generation at each issue so
 * that ids from its earlier use stop matching.
 */
#include "platform/core/object_id.h"

#include <vector>

namespace th {

namespace {
using Slot = ObjectSlots::Slot;
struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never issued
    std::vector<uint32_t> free;
};
Table& table() {
    static Table t;
    return t;
}
} // namespace

ObjectId ObjectSlots::issue(SceneObject* object) {
    Table& t = table();
    uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        // Growth can move the vector's storage, so the pointer and count that resolve reads are
        // refreshed here.
        slots_ = t.slots.data();
        count_ = static_cast<uint32_t>(t.slots.size());
    }
    Slot& s = t.slots[slot];
    s.object = object;
    if (++s.generation == 0) s.generation = 1; // never hand out the null generation
    return {slot, s.generation};
}

void ObjectSlots::release(ObjectId id) {
    Table& t = table();
    if (id.slot == 0 || id.slot >= t.slots.size()) return;
    Slot& s = t.slots[id.slot];
    // A repeated release of one id stops here, which keeps its slot from entering the free list
    // twice.
    if (s.generation != id.generation || !s.object) return;
    s.object = nullptr;
    t.free.push_back(id.slot);
}

} // namespace th
