#pragma once
// Builds the arena a level is fought in: the ground, the walls round it, its cover, its spawn
// markers facing the middle, the tutorial's two places, and its light.
#include "platform/core/handle.h"
#include "scenes/gameplay/arena_data.h"

#include <vector>

namespace th {

class Engine;
class SceneLighting;
class SceneObject;

struct BuiltArena {
    /// The spawn markers, in the arena's order.
    std::vector<ObjectHandle> markers;
    SceneObject* tutorial_player = nullptr;
    /// Facing the tutorial's player.
    SceneObject* tutorial_enemy = nullptr;
    /// The arena's light.
    SceneLighting* lighting = nullptr;
};

/// Builds `arena` into the scene of `e`: "World" (ground, walls, "Cover1"...), "SpawnPoints"
/// ("SpawnPoint1"...), "TutorialPlayerPos", "TutorialEnemyPos" and "Lighting".
BuiltArena build_arena(Engine& e, const Arena& arena);

} // namespace th
