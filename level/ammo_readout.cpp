/*
 * Rewrites the ammunition display each frame from the kit's current weapon; without a kit or
 * weapon, both texts go empty and the reloading object is hidden.
 */
#include "level/ammo_readout.h"

#include "platform/core/scene_object.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/ui/text_label.h"

#include <string>

namespace th {

TH_OPERATIONS(AmmoReadout)

void AmmoReadout::on_frame() {
    const PlayerWeapons* kit = weapons.get();
    const WeaponBehavior* w = kit ? kit->current() : nullptr;
    if (TextLabel* t = rounds.get()) t->text = w ? std::to_string(w->bulletsLeft) : std::string();
    if (TextLabel* t = reserve.get()) t->text = w ? endless : "";
    if (SceneObject* r = reloading.get()) {
        const bool now = w && w->reloading();
        // Compared first, so set_active runs only when reloading starts or ends.
        if (r->active_self() != now) r->set_active(now);
    }
}

} // namespace th
