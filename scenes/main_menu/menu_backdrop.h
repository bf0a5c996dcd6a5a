#pragma once
// The live scene behind the main menu: the first arena of data/arenas.toml in its dusk light,
// soldiers idling across it, and near the right of the view the soldier the player turns by
// dragging across him (`RotatingCharacters`). The menu's camera is placed to look over it. Without
// the arena tables the menu stands over its plain sky.
#include "platform/core/engine.h"

namespace th {

/// Builds the backdrop and places `camera` (the menu's main camera) to look over it; returns the
/// soldier the player turns, or null without the arena tables.
SceneObject* build_menu_backdrop(Engine& e, SceneObject& camera);

} // namespace th
