/*
 * Times a weapon's handling sounds from two listeners added at the first frame. The reload
 * listener starts or stops the delayed magazine sound and plays the bolt; the shot listener starts
 * one casing routine per shot.
 */
#include "audio/weapon_foley.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/kit/weapon_behavior.h"

namespace th {

TH_OPERATIONS(WeaponFoley)

void WeaponFoley::play(const ClipRef& clip, float volume_scale) {
    // Checked again after each wait, so a component switched off meanwhile stays silent.
    if (!clip || !active_and_enabled()) return;
    if (AudioSource* source = object().get<AudioSource>())
        source->play_one_shot(clip, volume_scale);
}

void WeaponFoley::on_first_frame() {
    WeaponBehavior* w = Weapon.get();
    if (!w) return;
    // A handle instead of `this`: it gives null once the component is gone.
    Handle<WeaponFoley> self(this);
    reload_listener_ = w->onReload.add([self](bool starting) {
        WeaponFoley* me = self.get();
        const WeaponBehavior* weapon = me ? me->Weapon.get() : nullptr;
        if (!weapon) return;
        if (starting) {
            // A 2 second reload with a share of 0.55 sounds the magazine after 1.1 seconds.
            me->mag_in_ = me->start_routine(me->mag_in_after(weapon->reloadTime * me->magInShare));
            return;
        }
        me->stop_routine(me->mag_in_);
        // A reload that ran to its end leaves a full magazine; one cut short by putting the
        // weapon away does not, and racks nothing.
        if (weapon->bulletsLeft == weapon->bulletsPerClip && weapon->active_and_enabled())
            me->play(me->bolt);
    });
    fired_listener_ = w->onFired.add([self](int) {
        WeaponFoley* me = self.get();
        if (!me || me->casings.empty()) return;
        // With three casings, successive shots take entries 0, 1, 2, 0; the empty check above
        // prevents a remainder by zero.
        const ClipRef clip = me->casings[me->next_casing_++ % me->casings.size()];
        me->start_routine(me->casing_after(me->casingDelay, clip));
    });
}

void WeaponFoley::on_destroyed() {
    if (WeaponBehavior* w = Weapon.get()) {
        w->onReload.remove(reload_listener_);
        w->onFired.remove(fired_listener_);
    }
}

Routine WeaponFoley::mag_in_after(float seconds) {
    co_await wait_seconds(seconds);
    play(magIn);
}

// `clip` is taken by value because the routine outlives the listener's local.
Routine WeaponFoley::casing_after(float seconds, ClipRef clip) {
    co_await wait_seconds(seconds);
    play(clip, casingVolume);
}

} // namespace th
