#pragma once
// The player's trigger, on the player's object: `Fire()` fires the weapon in hand once if it is
// ready (its rate of fire, magazine and reload decide). The fire button holds the trigger down
// ("PressTrigger" / "ReleaseTrigger"), which fires every frame; the auto-fire aid calls `Fire()`
// every frame itself. A dead player does not shoot. Keys: F fires while held, R reloads, Q and E
// take the previous and next weapon.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class PlayerWeapons;
class WeaponBehavior;

class WeaponBehaviorComponent : public Behaviour {
    TH_BEHAVIOUR(WeaponBehaviorComponent)
  public:
    /// The weapons object whose weapon in hand fires.
    Handle<PlayerWeapons> playerWeapons;
    /// The fire button is held.
    bool triggerHeld = false;

    /// Fires the weapon in hand once if it is ready; true when a shot left.
    bool Fire();
    /// Reloads the weapon in hand.
    void Reload();
    void PressTrigger() { triggerHeld = true; }
    void ReleaseTrigger() { triggerHeld = false; }
    /// The weapon in hand, or null.
    WeaponBehavior* current() const;

  protected:
    void on_frame() override;
    void on_hidden() override { triggerHeld = false; }
};

} // namespace th
