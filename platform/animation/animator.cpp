/*
 * Keeps an animator's bools and triggers in two maps by name and appends each write to a change
 * list through note, even when the value stays the same. Reading a value or taking a trigger
 * leaves no record.
 */
#include "platform/animation/animator.h"

#include "platform/core/time.h"

namespace th {

TH_OPERATIONS(Animator)

namespace {
bool lookup(const std::map<std::string, bool, std::less<>>& m, std::string_view name) {
    auto it = m.find(name);
    return it != m.end() && it->second;
}
} // namespace

void Animator::note(ChangeKind kind, std::string_view name, bool value) {
    // Game time and the enabled state are sampled now, so later changes to either leave the record
    // as it was.
    changes_.push_back({kind, std::string(name), value, Time::time(), enabled()});
}

void Animator::set_bool(std::string_view name, bool value) {
    bools_.insert_or_assign(std::string(name), value);
    note(ChangeKind::set_bool, name, value);
}

bool Animator::get_bool(std::string_view name) const {
    return lookup(bools_, name);
}

void Animator::set_trigger(std::string_view name) {
    triggers_.insert_or_assign(std::string(name), true);
    note(ChangeKind::set_trigger, name, true);
}

void Animator::reset_trigger(std::string_view name) {
    triggers_.insert_or_assign(std::string(name), false);
    note(ChangeKind::reset_trigger, name, false);
}

bool Animator::is_trigger_set(std::string_view name) const {
    return lookup(triggers_, name);
}

bool Animator::take_trigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    // The entry stays in the map as false, so a second take fails until set_trigger runs again.
    it->second = false;
    return true;
}

} // namespace th
