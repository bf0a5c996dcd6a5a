#pragma once
// An event list: code callbacks that the kit raises (a death, a change of health, a shot).
// Listeners may add or remove listeners, or clear the list, while it is being raised: the
// callbacks of one raise are the ones that were listening when it began and are still listening.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace th {

template <class... A> class KitEvent {
  public:
    using Callback = std::function<void(A...)>;
    /// Identifies a listener, for removing it; 0 is none.
    using ListenerId = uint64_t;

    /// Adds a listener; returns its id.
    ListenerId add(Callback callback) {
        listeners_.push_back(
            {++last_id_, callback ? std::make_shared<Callback>(std::move(callback)) : nullptr});
        return last_id_;
    }
    /// Removes the listener with this id; unknown ids are ignored.
    void remove(ListenerId id) {
        for (auto& l : listeners_)
            if (l.id == id) l.callback = nullptr;
        prune();
    }
    /// Removes every listener.
    void clear() {
        for (auto& l : listeners_)
            l.callback = nullptr;
        prune();
    }
    /// Listeners currently added.
    size_t size() const {
        size_t n = 0;
        for (const auto& l : listeners_)
            n += static_cast<bool>(l.callback);
        return n;
    }
    /// Calls every listener, in the order they were added.
    void raise(A... args) {
        ++raising_;
        const ListenerId last = last_id_;
        // Indexes, not iterators: a listener may add listeners and so grow the vector.
        for (size_t i = 0; i < listeners_.size() && listeners_[i].id <= last; ++i) {
            if (!listeners_[i].callback) continue;
            // The listener itself, not a copy (a listener keeps state between calls), held alive
            // by a second owner: it may remove itself mid-call.
            const std::shared_ptr<Callback> held = listeners_[i].callback;
            (*held)(args...);
        }
        --raising_;
        prune();
    }

  private:
    struct Listener {
        ListenerId id;
        std::shared_ptr<Callback> callback;
    };
    void prune() {
        if (raising_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) { return !l.callback; });
    }
    std::vector<Listener> listeners_;
    ListenerId last_id_ = 0;
    int raising_ = 0;
};

} // namespace th
