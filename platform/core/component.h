#pragma once
// A component is a part attached to a scene object; behaviours are components with a lifecycle.
#include "platform/core/component_pool.h"

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace th {

class SceneObject;
class Transform;
class Behaviour;

/// The record of one component class. Its address is the class's identity; its number (given at
/// the first lookup that needs one: 0, 1, 2...) indexes the tables kept per class.
struct TypeRecord {
    int32_t number = -1;
    int32_t number_of() { return number >= 0 ? number : assign(); }

  private:
    int32_t assign();
};
inline int32_t TypeRecord::assign() {
    static int32_t next = 0;
    number = next++;
    return number;
}

/// Identity of a component class.
using TypeKey = TypeRecord*;
template <class T> inline TypeRecord type_record{};
template <class T> constexpr TypeKey type_key_of() {
    return &type_record<T>;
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

namespace detail {
// Per target class, what each component class (by its number) is: not yet asked, not a T, or a T.
enum class Kinship : uint8_t { unknown, unrelated, derived };
template <class T> inline std::vector<Kinship> kinship;
template <class T> [[gnu::noinline]] Kinship learn_kinship(Component* c, int32_t number) {
    auto& table = kinship<T>;
    if (table.size() <= static_cast<size_t>(number)) table.resize(number + 1, Kinship::unknown);
    table[number] = dynamic_cast<T*>(c) ? Kinship::derived : Kinship::unrelated;
    return table[number];
}
} // namespace detail

/// `c` as a T (a class it derives from, or an interface it also has), or null: dynamic_cast's
/// answer, asked of the language once per component class and remembered. Single-threaded, like
/// the engine.
template <class T> T* component_cast(Component* c) {
    using U = std::remove_const_t<T>;
    if (!c) return nullptr;
    const int32_t n = c->type_key()->number_of();
    const auto& table = detail::kinship<U>;
    detail::Kinship k = static_cast<size_t>(n) < table.size() ? table[n] : detail::Kinship::unknown;
    if (k == detail::Kinship::unknown) k = detail::learn_kinship<U>(c, n);
    if (k != detail::Kinship::derived) return nullptr;
    // A class of the engine's own tree converts without asking again; an interface beside it
    // (a pointer handler) still needs the language's cross cast.
    if constexpr (std::is_base_of_v<Component, U>)
        return static_cast<U*>(c);
    else
        return dynamic_cast<U*>(c);
}
template <class T> const T* component_cast(const Component* c) {
    return component_cast<const T>(const_cast<Component*>(c));
}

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
