#pragma once
// The motion of the level's HUD and panels, and the soldiers' death cries: attached to the objects
// the gameplay scene has assembled, found by their paths.
namespace th {

class Engine;
class EnemyWaveSystem;

/// Attaches the level's slide-ins, pop-ups and fades, and gives every enemy template its death cry.
void add_level_motion(Engine& e, EnemyWaveSystem& waves);

} // namespace th
