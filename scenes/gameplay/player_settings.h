#pragma once
// The player's control settings of the menus, as the level plays them: LOOK SPEED ("sen_value")
// multiplies the look, MOVE SPEED ("PlayerSen") sets the walking speed.
#include "platform/kit/player_rig.h"

namespace th {

/// Sets the walker of `rig` from the saved settings.
void apply_player_settings(const PlayerRig& rig);

} // namespace th
