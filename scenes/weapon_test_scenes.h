#pragma once
// The weapon shop's development screens, reached from the armoury in a development run: the test
// screen "test_weapon_selection" (the weapon choice in the log, its three buttons, the weapon menu
// behind the first) and "weapon_selection", the armoury on its own.
#include "platform/core/engine.h"

namespace th {

/// Registers the scenes "test_weapon_selection" and "weapon_selection".
void register_weapon_test_scenes(Engine& engine);

} // namespace th
