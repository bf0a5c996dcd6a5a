/*
 * Passes trigger and key input on to whichever weapon is in hand, looked up afresh on each call so
 * that a switch needs no bookkeeping here. Each frame handles weapon switching first, then reload,
 * then fire; rate and magazine limits are left to the weapon.
 */
#include "platform/kit/weapon_behavior_component.h"

#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/weapon_behavior.h"

namespace th {

TH_OPERATIONS(WeaponBehaviorComponent, {"Fire", &WeaponBehaviorComponent::Fire},
              {"Reload", &WeaponBehaviorComponent::Reload},
              {"PressTrigger", &WeaponBehaviorComponent::PressTrigger},
              {"ReleaseTrigger", &WeaponBehaviorComponent::ReleaseTrigger})

WeaponBehavior* WeaponBehaviorComponent::current() const {
    const PlayerWeapons* weapons = playerWeapons.get();
    return weapons ? weapons->current() : nullptr;
}

bool WeaponBehaviorComponent::Fire() {
    // An object without an FPSPlayer counts as alive.
    if (const FPSPlayer* player = object().get<FPSPlayer>(); player && player->dead()) return false;
    WeaponBehavior* w = current();
    return w && w->Fire();
}

void WeaponBehaviorComponent::Reload() {
    if (WeaponBehavior* w = current()) w->Reload();
}

void WeaponBehaviorComponent::on_frame() {
    if (PlayerWeapons* weapons = playerWeapons.get()) {
        if (Input::key_down(Key::q)) weapons->SelectPreviousWeapon();
        if (Input::key_down(Key::e)) weapons->SelectNextWeapon();
    }
    if (Input::key_down(Key::r)) Reload();
    // One call covers both inputs, so holding both still makes one attempt a frame.
    if (triggerHeld || Input::key_held(Key::f)) Fire();
}

} // namespace th
