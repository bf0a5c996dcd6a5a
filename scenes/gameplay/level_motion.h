#pragma once
// The motion of the level's HUD and panels: attached to the objects the gameplay scene has
// assembled, found by their paths.
namespace th {

class Engine;

/// Attaches the level's slide-ins, pop-ups and fades.
void add_level_motion(Engine& e);

} // namespace th
