#pragma once
// The motion of the level's HUD and panels: attached to the objects the gameplay scene has
// assembled, found by their paths.
namespace th {

class Engine;
class EnemyWaveSystem;

/// Attaches the level's slide-ins, pop-ups and fades. The waves are not used any more (the soldiers'
/// death cries come with their other sounds, `add_level_sound`).
void add_level_motion(Engine& e, EnemyWaveSystem& waves);

} // namespace th
