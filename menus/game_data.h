#pragma once
// The weapon choice shared by the shop and the levels: the chosen weapon number, backed by the
// saved key "weapon_sel_1", and copies of its three upgrade levels. One per run, created on first
// use and kept across scene loads.
#include "menus/singleton.h"

namespace th {

class game_data : public Singleton<game_data> {
    TH_BEHAVIOUR(game_data)
  public:
    /// Clip-size upgrade level of the chosen weapon (1 when created).
    int ist_clip_size = 1;
    /// Damage upgrade level of the chosen weapon (1 when created).
    int ist_damage = 1;
    /// Zoom upgrade level of the chosen weapon (1 when created).
    int zoom = 1;

    /// The chosen weapon number; a fresh installation gets 1, written on this first read.
    int ist_weapon_no() const;
    /// Makes `value` the chosen weapon number (saved at once).
    void ist_weapon_no(int value);
};

} // namespace th
