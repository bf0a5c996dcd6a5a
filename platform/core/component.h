#pragma once
// A component is a part attached to a scene object; behaviours are components with a lifecycle.
#include "platform/core/component_pool.h"

#include <cstdint>
#include <string_view>

namespace th {

class SceneObject;
class Transform;
class Behaviour;

/// Identity of a component class (the address of a per-class constant).
using TypeKey = const void*;
template <class T> TypeKey type_key_of() {
    static const char key = 0;
    return &key;
}

class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    static void* operator new(std::size_t size) { return ComponentPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
        ComponentPool::release(p, size);
    }

    /// The object this component is attached to; valid for the component's whole life.
    SceneObject& object() const { return *object_; }
    /// The transform of that object.
    Transform& transform() const;
    /// The exact class of this component, for lookups by type.
    virtual TypeKey type_key() const = 0;
    /// The class name, as the game's rules spell it.
    virtual std::string_view type_name() const = 0;
    virtual Behaviour* as_behaviour() { return nullptr; }
    /// True for behaviours; the engine's walks test this instead of asking each component.
    bool is_behaviour() const { return is_behaviour_; }

  private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    int32_t type_index_ = -1; // position in the engine's lookup by type

  protected:
    bool is_behaviour_ = false;
};

} // namespace th

/// Declares the type identity of a component class.
#define TH_COMPONENT(Class)                                                                        \
  public:                                                                                          \
    static constexpr std::string_view static_type_name() {                                         \
        return #Class;                                                                             \
    }                                                                                              \
    ::th::TypeKey type_key() const override {                                                      \
        return ::th::type_key_of<Class>();                                                         \
    }                                                                                              \
    std::string_view type_name() const override {                                                  \
        return #Class;                                                                             \
    }                                                                                              \
                                                                                                   \
  private:
