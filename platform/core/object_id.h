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
    /// Issues a fresh id for `object`, reusing a free slot under a new generation.
    static ObjectId issue(SceneObject* object);
    /// Frees the slot of `id`; every id of it reads as dead from now on.
    static void release(ObjectId id);
    /// The live object of `id`, or null when it was destroyed (or its slot was reused).
    static SceneObject* resolve(ObjectId id);
};

} // namespace th
