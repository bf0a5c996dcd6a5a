#pragma once
// How the window draws the game's objects that have no collider to draw them by.
#include "platform/backends/desktop/world_scene.h"

#include <string>
#include <unordered_map>

namespace th {

/// The figures of the game's objects, by the class name of their behaviour: the air-strike jet.
std::unordered_map<std::string, WorldScene::Figure> game_figures();

} // namespace th
