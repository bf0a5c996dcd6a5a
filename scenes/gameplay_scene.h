#pragma once
#include "platform/core/engine.h"

namespace th {

/// Registers the gameplay scene "1", in which every level is played, and its enemy template.
void register_gameplay_scene(Engine& engine);

} // namespace th
