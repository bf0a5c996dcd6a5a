#pragma once
// The sound of a level: the voice of the battle with its lines and the events that cue them, the
// start voices, the music loop, the arena's air and room, the shots, clicks, reloads and casings
// of the player's weapons, everyone's footsteps, bullets striking by surface, the enemy soldiers'
// shots and death cries heard from where they are, the air strike, the player's cries, and the
// music and effects settings on every source.
#include "platform/kit/player_rig.h"
#include "scenes/gameplay/arena_data.h"

namespace th {

class Engine;
class EnemyWaveSystem;
class InGameGUI;
class SceneObject;
class game_starter;
class store_item_controller;

/// Gives the level's objects their sounds. `voice` is the object tagged "interactive_sound" with
/// its audio source; the soldier templates of `waves` and the air strike's jet are wrapped so every
/// copy has its sounds; `arena` gives the ground's surface, the room and the air.
void add_level_sound(Engine& e, const PlayerRig& rig, SceneObject& voice, game_starter& starter,
                     EnemyWaveSystem& waves, InGameGUI& gui, store_item_controller& items,
                     const ArenaSound& arena);

} // namespace th
