#pragma once
// The player as the level places him:
//
//   "Player"            tag "Player", player layer: FPSPlayer, FPSRigidBodyWalker,
//                       WeaponBehaviorComponent, a rigid body and a body capsule; feet at its
//                       origin
//     "Main Camera"     tag "MainCamera", at standing eye height: the camera
//       "FpsPlayer"     what the player holds; the level hides it until play starts
//         "Weapons"     PlayerWeapons
//           <weapon>    one per slot: WeaponBehavior, with a hidden "MuzzleFlash" below it
//         "Gun"         tag "gun": WeaponZoom
// The player's object and every weapon carry an audio source for their sounds.
//
// The HUD's health bar, crosshair and the referee are the game's: it sets them on `player`.
#include "platform/audio/audio_clip.h"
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
    /// Degrees the view kicks up at each shot.
    float recoilDegrees = 0.0f;
    /// Field of view (degrees) at full zoom.
    float zoomFieldOfView = 30.0f;
    ClipRef fireSound;
    ClipRef reloadSound;
    /// The click of the trigger on an empty magazine.
    ClipRef emptySound;
    ClipRef hitSound;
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
    ClipRef hurtSound;
    ClipRef deathSound;
    /// One per slot, slot 0 first.
    std::vector<WeaponSettings> weapons = default_weapons();

    /// A pistol (owned), a rifle and a sniper rifle.
    static std::vector<WeaponSettings> default_weapons();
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
PlayerRig build_player_rig(Engine& engine, const PlayerRigSettings& settings,
                           SceneObject* parent = nullptr);
/// Puts the kit's touch controls on the HUD's UI elements (any may be null): `TouchJoystick` on
/// the joystick, `TouchTrigger` on the fire button, `LookPad` on the look area.
void attach_touch_controls(const PlayerRig& rig, SceneObject* joystick, SceneObject* fire_button,
                           SceneObject* look_area);

} // namespace th
