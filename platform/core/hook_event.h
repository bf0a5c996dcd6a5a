#pragma once
// A class-wide hook without arguments: a list of callbacks, run in the order they were added.
// Raising it with no subscriber does nothing. The list is copied before it runs, so a callback may
// subscribe or unsubscribe (the change applies from the next raise).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace th {

class HookEvent {
  public:
    using Id = uint64_t;
    /// Adds `fn`; the id removes it again.
    Id subscribe(std::function<void()> fn) {
        entries_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void unsubscribe(Id id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    /// Runs every callback subscribed now.
    void raise() const {
        const std::vector<Entry> now = entries_;
        for (const Entry& e : now)
            if (e.fn) e.fn();
    }
    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        Id id;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
    Id next_ = 1;
};

} // namespace th
