#pragma once
// The player as the level places him:
//
//   "Player"            tag "Player", player layer: FPSPlayer, FPSRigidBodyWalker,
//                       WeaponBehaviorComponent, a rigid body and a body capsule; feet at its origin
//     "Main Camera"     tag "MainCamera", at standing eye height: the camera
//       "FpsPlayer"     what the player holds; the level hides it until play starts
//         "Weapons"     PlayerWeapons
//           <weapon>    one per slot: WeaponBehavior, with a hidden "MuzzleFlash" below it
//         "Gun"         tag "gun": WeaponZoom
//
// The HUD's health bar, crosshair and the referee are the game's: it sets them on `player`.
#include "platform/core/scene_object.h"

#include <string>
#include <vector>

namespace th {

class Engine;
class FPSPlayer;
class FPSRigidBodyWalker;
class PlayerWeapons;
class WeaponBehavior;
class WeaponBehaviorComponent;
class WeaponZoom;

struct WeaponSettings {
    std::string name = "rifle";
    /// Owned from the start (slot 0 usually is; the level sets the others).
    bool owned = false;
    /// Seconds between shots.
    float fireRate = 0.15f;
    int magazine = 24;
    /// Seconds.
    float reloadTime = 1.5f;
    float damage = 34.0f;
    /// Metres.
    float range = 200.0f;
    /// Degrees.
    float spreadDegrees = 0.5f;
    /// Field of view (degrees) at full zoom.
    float zoomFieldOfView = 30.0f;
};

struct PlayerRigSettings {
    /// Metres per second.
    float walkSpeed = 6.0f;
    float jumpSpeed = 5.0f;
    /// Look speed multiplier.
    float sensitivity = 1.0f;
    /// Hit points a medic kit gives back.
    float medicKitHeal = 50.0f;
    /// Field of view (degrees) without zoom.
    float fieldOfView = 60.0f;
    /// One per slot, slot 0 first.
    std::vector<WeaponSettings> weapons = {
        {"pistol", true, 0.35f, 12, 1.2f, 34.0f, 120.0f, 0.4f, 40.0f},
        {"rifle", false, 0.12f, 30, 1.8f, 26.0f, 200.0f, 0.8f, 30.0f},
        {"sniper", false, 1.0f, 5, 2.2f, 100.0f, 400.0f, 0.1f, 15.0f},
    };
};

/// What `build_player_rig` made. The pointers are for wiring the scene while it is assembled;
/// keep handles to hold on to them longer.
struct PlayerRig {
    SceneObject* root = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* fps = nullptr;
    SceneObject* weapons = nullptr;
    SceneObject* gun = nullptr;
    std::vector<SceneObject*> weapon_objects;
    FPSPlayer* player = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    WeaponBehaviorComponent* trigger = nullptr;
    PlayerWeapons* player_weapons = nullptr;
    WeaponZoom* zoom = nullptr;
    std::vector<WeaponBehavior*> weapon_behaviours;
};

/// Builds the player under `parent` (null: a root), his feet at the parent's origin.
PlayerRig build_player_rig(Engine& engine, const PlayerRigSettings& settings, SceneObject* parent = nullptr);

} // namespace th
