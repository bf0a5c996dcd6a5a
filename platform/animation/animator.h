#pragma once
// An animator holds the parameters that drive an object's animation states: named bools and
// triggers. This model keeps the parameters and a record of every change (what the game set,
// when, and whether the animator was on); it plays no states of its own yet.
#include "platform/core/behaviour.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace th {

class Animator : public Behaviour {
    TH_BEHAVIOUR(Animator)
  public:
    enum class ChangeKind { set_bool, set_trigger, reset_trigger };
    struct Change {
        ChangeKind kind;
        std::string name;
        bool value;
        double game_time;
        bool enabled;
    };

    void set_bool(std::string_view name, bool value);
    /// The bool `name` (false when never set).
    bool get_bool(std::string_view name) const;
    /// Sets the trigger `name`; it stays set until taken or reset.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool is_trigger_set(std::string_view name) const;
    /// Takes the trigger `name` the way a state change would: true when it was set, and clears it.
    bool take_trigger(std::string_view name);

    /// Every change, oldest first.
    const std::vector<Change>& changes() const { return changes_; }
    void clear_changes() { changes_.clear(); }

  private:
    void note(ChangeKind kind, std::string_view name, bool value);

    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::vector<Change> changes_;
};

} // namespace th
