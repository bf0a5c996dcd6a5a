#pragma once
#include "platform/core/engine.h"

namespace th {

/// Registers "placeholder": a stand-in scene that shows the engine running until the game's
/// own scenes exist.
void register_placeholder_scene(Engine& engine);

} // namespace th
