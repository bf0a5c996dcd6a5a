#include "economy/weapon_loadout.h"

#include "menus/game_data.h"
#include "menus/saved_keys.h"
#include "platform/core/log.h"
#include "platform/kit/weapon_behavior.h"

namespace th {

WeaponLoadout WeaponLoadout::carried(int weapons) {
    WeaponLoadout out;
    game_data* choice = game_data::Instance();
    int n = choice ? choice->ist_weapon_no() : keys::weapon_sel_1.read();
    if (n < 1 || n > weapons) {
        log_info("the chosen weapon {} is not in the shop; weapon 1 is carried", n);
        n = 1;
    } else if (n != 1 && keys::weapons_unlocked.read(n) == 0) {
        // Play on an unowned weapon keeps it chosen in the shop, but only an owned one is fired.
        log_info("the chosen weapon {} is not owned; weapon 1 is carried", n);
        n = 1;
    }
    out.weapon = n;
    // Levels are created at 1 by the shop's displays; a level never shown reads as 1 here too.
    auto level = [n](const keys::SavedKeyForm<int>& k) { return k.exists(n) ? k.read(n) : 1; };
    out.clipsize = level(keys::weapon_clipsize);
    out.damage = level(keys::weapon_damage);
    out.zoom = level(keys::weapon_zoom);
    if (choice) {
        choice->ist_clip_size = out.clipsize;
        choice->ist_damage = out.damage;
        choice->zoom = out.zoom;
    }
    return out;
}

void WeaponLoadout::apply(WeaponBehavior& w) const {
    w.apply_upgrades(damage - 1, clipsize - 1, zoom - 1);
}

} // namespace th
