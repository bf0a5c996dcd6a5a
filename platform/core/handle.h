#pragma once
// Weak handles: references across frames that read empty once their object is destroyed.
#include "platform/core/object_id.h"
#include "platform/core/scene_object.h"

#include <type_traits>

namespace th {

template <class T> class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (!target) return;
        if constexpr (std::is_base_of_v<SceneObject, T>)
            id_ = target->id();
        else
            id_ = target->object().id();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    /// The target, or null once its object is destroyed.
    T* get() const { return ptr_ && ObjectSlots::resolve(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Handle(); }
    ObjectId id() const { return id_; }
    /// Same target (both empty counts as the same).
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

  private:
    ObjectId id_;
    T* ptr_ = nullptr;
};

using ObjectHandle = Handle<SceneObject>;

} // namespace th
