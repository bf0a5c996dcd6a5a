#pragma once
// The listeners of one UI event (a click, a value change, a drag beginning or ending), run in the
// order they were added. A listener is a binding by operation name or a code callback; a callback
// added with an owner is skipped once the owner's object is gone. The list is copied before it
// runs, so a listener may remove or add listeners (the change applies from the next run).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/binding.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace th {

template <class... V> class UiEvent {
    static_assert(sizeof...(V) <= 1, "a UI event carries at most one value");

  public:
    using Callback = std::function<void(V...)>;
    /// The kind of value the event carries (none for events without one).
    static constexpr ArgKind value_kind = [] {
        if constexpr (sizeof...(V) == 0)
            return ArgKind::none;
        else
            return detail::arg_kind_of<V...>();
    }();

    /// Adds a code callback.
    void add(Callback fn) {
        listeners_.push_back(Listener{std::move(fn), false, {}, std::nullopt});
    }
    /// Adds a code callback that stops once `owner`'s object is destroyed.
    void add(const Behaviour& owner, Callback fn) {
        listeners_.push_back(
            Listener{std::move(fn), true, ObjectHandle(&owner.object()), std::nullopt});
    }
    /// Adds a binding by operation name.
    void add(Binding binding) { listeners_.push_back(Listener{{}, false, {}, std::move(binding)}); }
    /// Removes every listener, bindings and callbacks alike.
    void remove_all() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }
    /// The bindings among the listeners, in order.
    std::vector<const Binding*> bindings() const {
        std::vector<const Binding*> out;
        for (const Listener& l : listeners_)
            if (l.binding) out.push_back(&*l.binding);
        return out;
    }

    /// Runs every listener; `source` and `what` name the event in log lines.
    void invoke(const SceneObject& source, std::string_view what, V... value) const {
        const std::vector<Listener> now = listeners_;
        for (const Listener& l : now) {
            if (l.binding) {
                l.binding->run(source, what, Arg(value...));
            } else if (!l.owned || l.owner) {
                if (l.fn) l.fn(value...);
            }
        }
    }

  private:
    struct Listener {
        Callback fn;
        bool owned = false;
        ObjectHandle owner;
        std::optional<Binding> binding;
    };
    std::vector<Listener> listeners_;
};

} // namespace th
