#pragma once
// The enemy soldier: a root tagged "Flesh" on the enemy layer with a rigid body, a body capsule,
// `AI` and `CharacterDamage`; a child "Head" with its own sphere collider that takes
// `headMultiplier` times the damage; a child "Gun" the shots leave from, with a hidden
// "MuzzleFlash" below it and a spatial audio source on it (his shots fade with distance). The game
// adds its own children (a death cry) to the root it returns.
#include "platform/audio/audio_clip.h"
#include "platform/core/scene_template.h"

#include <string>

namespace th {

class Engine;
class SceneObject;

struct SoldierSettings {
    std::string name = "soldier";
    float hitPoints = 100.0f;
    /// Hit points one of his shots takes from the player.
    float damage = 6.0f;
    float shootRange = 30.0f;
    float attackRange = 20.0f;
    float listenRange = 50.0f;
    /// Metres per second.
    float walkSpeed = 2.5f;
    float stopDistance = 3.0f;
    /// Degrees per second.
    float turnSpeed = 300.0f;
    /// Seconds from starting to aim until the first shot.
    float reactionTime = 0.7f;
    /// Seconds between shots.
    float fireInterval = 1.1f;
    /// Greatest angle (degrees) a shot strays.
    float spreadDegrees = 3.0f;
    float headMultiplier = 2.0f;
    /// Seconds from death until the body is removed.
    float removeDelay = 4.0f;
    /// Metres within which he runs for cover when an attack starts (0: none).
    float coverRadius = 0.0f;
    /// His gunshot (none: silent).
    ClipRef fireSound;
    /// Metres up to which his shots sound at full level, and from which they are not heard.
    float soundMinDistance = 3.0f;
    float soundMaxDistance = 80.0f;
};

/// Builds one soldier under `parent` (null: a root) with its feet at the parent's origin.
SceneObject& build_soldier(Engine& engine, const SoldierSettings& settings,
                           SceneObject* parent = nullptr);
/// A template of that soldier under `settings.name`, for the wave system to copy.
SceneTemplate make_soldier_template(const SoldierSettings& settings);

} // namespace th
