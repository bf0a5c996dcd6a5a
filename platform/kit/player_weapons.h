#pragma once
// The player's weapons: `weaponOrder` holds one object per weapon slot (each with a
// `WeaponBehavior`), `currentWeapon` the slot in hand. Only the weapon in hand is shown.
//
// On its first frame (after the level has set which weapons are owned) the slot is restored
// from the saved int "MyWeapon"; when the key is absent 0 is written and slot 0 taken. A saved
// slot that is outside the list or not owned gives way to the next owned slot after it.
// Next and previous step through owned weapons only, wrapping around at either end, and save
// the new slot in "MyWeapon".
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/kit/kit_event.h"

#include <vector>

namespace th {

class WeaponBehavior;

class PlayerWeapons : public Behaviour {
    TH_BEHAVIOUR(PlayerWeapons)
  public:
    static constexpr const char* selected_key = "MyWeapon";

    /// One weapon object per slot, slot 0 first.
    std::vector<ObjectHandle> weaponOrder;
    /// The slot in hand.
    int currentWeapon = 0;
    /// Raised when another slot is taken in hand, with its number.
    KitEvent<int> onWeaponChanged;

    /// Takes the next owned weapon in hand (wrapping around) and saves the slot.
    void SelectNextWeapon() { step(+1); }
    /// Takes the previous owned weapon in hand (wrapping around) and saves the slot.
    void SelectPreviousWeapon() { step(-1); }
    /// Takes slot `slot` in hand if it holds an owned weapon, and saves it.
    void SelectWeapon(int slot);

    /// The weapon in hand, or null when the slot holds none.
    WeaponBehavior* current() const;
    /// The weapon of slot `slot`, or null.
    WeaponBehavior* weapon(int slot) const;
    /// True when slot `slot` holds a weapon the player owns.
    bool owned(int slot) const;

  protected:
    void on_first_frame() override;

  private:
    void step(int direction);
    void take(int slot, bool save);
    void show_only_current();
};

} // namespace th
