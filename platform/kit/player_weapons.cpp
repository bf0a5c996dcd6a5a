/*
 * Keeps one weapon slot in hand, shows its object, hides the others and remembers the choice in
 * the preferences. The first frame, stepping and direct selection each look for an owned slot and
 * then go through take, which sets the slot, updates what is shown, saves if asked and tells
 * listeners.
 */
#include "platform/kit/player_weapons.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/prefs/prefs.h"

namespace th {

TH_OPERATIONS(PlayerWeapons, {"SelectNextWeapon", &PlayerWeapons::SelectNextWeapon},
              {"SelectPreviousWeapon", &PlayerWeapons::SelectPreviousWeapon},
              {"SelectWeapon", &PlayerWeapons::SelectWeapon})

WeaponBehavior* PlayerWeapons::weapon(int slot) const {
    // Every lookup passes through this check, so callers may hand in any number, such as a stale
    // saved slot.
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) return nullptr;
    SceneObject* o = weaponOrder[static_cast<size_t>(slot)].get();
    return o ? o->get<WeaponBehavior>() : nullptr;
}

WeaponBehavior* PlayerWeapons::current() const {
    return weapon(currentWeapon);
}

bool PlayerWeapons::owned(int slot) const {
    const WeaponBehavior* w = weapon(slot);
    return w && w->haveWeapon;
}

void PlayerWeapons::on_first_frame() {
    if (!Prefs::has(selected_key)) Prefs::set_int(selected_key, 0);
    const int saved = Prefs::get_int(selected_key, 0);
    const int n = static_cast<int>(weaponOrder.size());
    int slot = saved;
    if (!owned(slot)) {
        // The saved weapon is gone or not owned here: the next owned one after it.
        const int from = saved >= 0 && saved < n ? saved : 0;
        // The search starts at `from` itself, since slot 0 is still untested when the saved number
        // is out of range. With three slots and an unowned 2 saved, it tries 2, then 0, then 1.
        for (int i = 0; i < n && !owned(slot); ++i)
            slot = (from + i) % n;
        // With nothing owned the slot still ends up as a valid index, or 0 for an empty list.
        if (!owned(slot)) slot = from;
        if (n > 0) log_info("PlayerWeapons: saved weapon {} is not owned, taking {}", saved, slot);
    }
    // The fallback is not saved, so the stored choice survives a level where that weapon is not
    // owned.
    take(slot, false);
}

void PlayerWeapons::step(int direction) {
    const int n = static_cast<int>(weaponOrder.size());
    for (int i = 1; i < n; ++i) {
        // C++ keeps the sign of a remainder, hence the added n: from slot 0 of 3, one step back
        // gives (-1 + 3) % 3 = 2. The loop ends before it returns to the current slot, so a single
        // owned weapon stays as it is.
        const int slot = ((currentWeapon + direction * i) % n + n) % n;
        if (owned(slot)) {
            take(slot, true);
            return;
        }
    }
}

void PlayerWeapons::SelectWeapon(int slot) {
    if (owned(slot) && slot != currentWeapon) take(slot, true);
}

void PlayerWeapons::take(int slot, bool save) {
    const bool changed = slot != currentWeapon;
    currentWeapon = slot;
    show_only_current();
    if (save) Prefs::set_int(selected_key, slot);
    // Raised last, so listeners already find the new weapon shown and current. Restoring slot 0 on
    // the first frame raises nothing, as currentWeapon starts at 0.
    if (changed) onWeaponChanged.raise(slot);
}

void PlayerWeapons::show_only_current() {
    // Hide first, so that the weapon taken in hand is shown after the one put away.
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (SceneObject* o = weaponOrder[i].get(); o && static_cast<int>(i) != currentWeapon)
            o->set_active(false);
    if (currentWeapon >= 0 && currentWeapon < static_cast<int>(weaponOrder.size()))
        if (SceneObject* o = weaponOrder[static_cast<size_t>(currentWeapon)].get())
            o->set_active(true);
}

} // namespace th
