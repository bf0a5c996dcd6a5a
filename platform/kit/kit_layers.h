#pragma once
// The layers the kit puts its objects on, and the masks its ray casts use. Scene objects that
// are neither (ground, walls, cover) stay on the world layer 0, or any layer the scene likes as
// long as it is in `solid`.
#include "platform/physics/physics.h"

namespace th {

struct KitLayers {
    static constexpr int world = 0;
    static constexpr int player = 8;
    static constexpr int enemy = 9;
    /// Bodies of dead enemies: nothing aims at them any more.
    static constexpr int dead = 10;

    /// Everything that stops a bullet or a look but is neither the player nor an enemy.
    static constexpr LayerMask solid = ~((1u << player) | (1u << enemy) | (1u << dead));
    /// What the player's weapons can hit.
    static constexpr LayerMask player_shots = solid | (1u << enemy);
    /// What an enemy's shots and its line of sight can hit.
    static constexpr LayerMask enemy_shots = solid | (1u << player);
};

} // namespace th
