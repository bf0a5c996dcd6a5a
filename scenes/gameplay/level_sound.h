#pragma once
// The sound of a level: the voice of the battle with its lines and the events that cue them, the
// start voices, the music loop, the shots, clicks and reloads of the player's weapons, the enemy
// soldiers' shots and death cries, the player's cries, and the music and effects settings on every
// source.
#include "platform/kit/player_rig.h"

namespace th {

class Engine;
class EnemyWaveSystem;
class InGameGUI;
class SceneObject;
class game_starter;

/// Gives the level's objects their sounds. `voice` is the object tagged "interactive_sound" with
/// its audio source; the soldier templates of `waves` are wrapped so every copy has its sounds.
void add_level_sound(Engine& e, const PlayerRig& rig, SceneObject& voice, game_starter& starter,
                     EnemyWaveSystem& waves, InGameGUI& gui);

} // namespace th
