#pragma once
// The player's control settings of the menus, as the level plays them. Both are multipliers on
// the level table's own figures ([player] in data/levels.toml), from 0.1 to 2, 1 in the middle:
// LOOK SPEED ("sen_value", saved as that multiplier) on the look, MOVE SPEED ("PlayerSen", the
// slider's position 0 to 1, so twice it) on the walking speed.
#include "platform/kit/player_rig.h"

namespace th {

/// Multiplies the look and the walking speed of `rig`'s walker by the saved settings.
void apply_player_settings(const PlayerRig& rig);

} // namespace th
