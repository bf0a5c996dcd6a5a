#pragma once
#include "platform/core/engine.h"

namespace th {

/// Registers every scene of the game with `engine`.
void register_game_scenes(Engine& engine);
/// The scene the program starts with.
const char* first_scene(const Engine& engine);

} // namespace th
