#pragma once
// Object identity: a slot and the generation it was issued in. Generation 0 is the null id.
#include <cstdint>

namespace th {

class SceneObject;

struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;

    bool is_null() const { return generation == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

/// The process-wide table that turns ids back into live objects.
class ObjectSlots {
  public:
    struct Slot {
        SceneObject* object = nullptr;
        uint32_t generation = 0;
    };

    /// Issues a fresh id for `object`, reusing a free slot under a new generation.
    static ObjectId issue(SceneObject* object);
    /// Frees the slot of `id`; every id of it reads as dead from now on.
    static void release(ObjectId id);
    /// The live object of `id`, or null when it was destroyed (or its slot was reused).
    static SceneObject* resolve(ObjectId id) {
        // Inlined: every handle read in every frame comes here.
        if (id.slot >= count_) return nullptr;
        const Slot& s = slots_[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }

  private:
    // Where the table's slots are now and how many there are (slot 0 is never issued), kept by
    // `issue` as the table grows.
    static inline const Slot* slots_ = nullptr;
    static inline uint32_t count_ = 0;
};

} // namespace th
