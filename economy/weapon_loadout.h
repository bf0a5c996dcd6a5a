#pragma once
// The weapon the player carries into a level: the shop's choice ("weapon_sel_1") when it is
// owned, else weapon 1, with its saved upgrade levels. The level puts it in weapon slot 0, which
// is always owned; the other slots stay as the level's owned-slot keys say.
#include <string>

namespace th {

class WeaponBehavior;

struct WeaponLoadout {
    int weapon = 1;
    /// Saved levels (1 when never upgraded).
    int clipsize = 1;
    int damage = 1;
    int zoom = 1;

    /// The carried weapon among `weapons` weapons, its levels copied into `game_data`. A choice
    /// that is not owned or not in the shop falls back to weapon 1 (logged).
    static WeaponLoadout carried(int weapons);
    /// Sets the upgraded damage, magazine and zoom on `w` from its base numbers (level 1 is the
    /// base).
    void apply(WeaponBehavior& w) const;
};

} // namespace th
