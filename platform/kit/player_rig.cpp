/*
 * Assembles the player's object tree and connects its components, so that a level only has to
 * supply settings. The order of the steps matters: the walker must exist before the camera is
 * raised to its eye height, and both must exist before the weapons that aim from the one and kick
 * the other. The rig that comes back holds plain pointers to the parts, and attach_touch_controls
 * later passes some of them on to the HUD's elements.
 */
#include "platform/kit/player_rig.h"

#include "platform/app/camera.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/look_pad.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/touch_joystick.h"
#include "platform/kit/touch_trigger.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/kit/weapon_zoom.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"

namespace th {

std::vector<WeaponSettings> PlayerRigSettings::default_weapons() {
    // The arguments are positional and several neighbours are plain floats, so a swapped pair
    // still compiles; keep each row below in the order of this list.
    auto make = [](const char* name, bool owned, float rate, int magazine, float reload,
                   float damage, float range, float spread, float recoil, float zoom) {
        WeaponSettings w;
        w.name = name;
        w.owned = owned;
        w.fireRate = rate;
        w.magazine = magazine;
        w.reloadTime = reload;
        w.damage = damage;
        w.range = range;
        w.spreadDegrees = spread;
        w.recoilDegrees = recoil;
        w.zoomFieldOfView = zoom;
        return w;
    };
    // The order here is the slot order, because build_player_rig makes one slot per entry.
    return {make("pistol", true, 0.35f, 12, 1.2f, 34.0f, 120.0f, 0.4f, 1.2f, 40.0f),
            make("rifle", false, 0.12f, 30, 1.8f, 26.0f, 200.0f, 0.8f, 0.5f, 30.0f),
            make("sniper", false, 1.0f, 5, 2.2f, 100.0f, 400.0f, 0.1f, 2.5f, 15.0f)};
}

PlayerRig build_player_rig(Engine& engine, const PlayerRigSettings& s, SceneObject* parent) {
    PlayerRig rig;
    SceneObject& root = engine.create_object("Player", parent);
    rig.root = &root;
    root.set_tag("Player");
    root.set_layer(KitLayers::player);
    auto& capsule = root.add<CapsuleCollider>();
    // The centre is half the height, which puts the capsule's bottom at the object's origin: 0.9 -
    // 1.8 / 2 = 0. Change the height and the centre has to follow.
    capsule.center = {0.0f, 0.9f, 0.0f};
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    auto& body = root.add<RigidBody>();
    // Without this, contacts could tip the capsule over, and the camera below it would tip too.
    body.constraints = RigidBody::freeze_rotation;
    root.add<AudioSource>();

    SceneObject& camera = engine.create_object("Main Camera", &root);
    rig.camera = &camera;
    camera.set_tag(Camera::main_tag);
    camera.add<Camera>().field_of_view = s.fieldOfView;

    rig.player = &root.add<FPSPlayer>();
    rig.player->medicKitHeal = s.medicKitHeal;
    rig.player->hurtSound = s.hurtSound;
    rig.player->deathSound = s.deathSound;
    rig.walker = &root.add<FPSRigidBodyWalker>();
    rig.walker->walkSpeed = s.walkSpeed;
    rig.walker->jumpSpeed = s.jumpSpeed;
    rig.walker->sensitivity = s.sensitivity;
    rig.walker->cameraObject = &camera;
    // The height is read from the walker, so this has to wait until the walker has been added.
    camera.transform().set_local_position({0.0f, rig.walker->standingEyeHeight, 0.0f});

    SceneObject& fps = engine.create_object("FpsPlayer", &camera);
    rig.fps = &fps;
    SceneObject& weapons = engine.create_object("Weapons", &fps);
    rig.weapons = &weapons;
    weapons.transform().set_local_position({0.2f, -0.2f, 0.4f});
    rig.player_weapons = &weapons.add<PlayerWeapons>();
    for (const WeaponSettings& ws : s.weapons) {
        SceneObject& w = engine.create_object(ws.name, &weapons);
        SceneObject& flash = engine.create_object("MuzzleFlash", &w);
        flash.transform().set_local_position({0.0f, 0.0f, 0.5f});
        // Hidden until a shot: WeaponBehavior switches it on in Fire and off again when the flash
        // time has passed.
        flash.set_active(false);
        w.add<AudioSource>();
        auto& wb = w.add<WeaponBehavior>();
        wb.fireSound = ws.fireSound;
        wb.reloadSound = ws.reloadSound;
        wb.emptySound = ws.emptySound;
        wb.hitSound = ws.hitSound;
        // PlayerWeapons looks at ownership on its first frame, so a level can still change this
        // flag between the build and that frame.
        wb.haveWeapon = ws.owned;
        wb.fireRate = ws.fireRate;
        wb.bulletsPerClip = ws.magazine;
        // The magazine starts full, so the first shot does not have to wait for a reload.
        wb.bulletsLeft = ws.magazine;
        wb.reloadTime = ws.reloadTime;
        wb.damage = ws.damage;
        wb.range = ws.range;
        wb.spreadDegrees = ws.spreadDegrees;
        wb.recoilDegrees = ws.recoilDegrees;
        wb.kicks = rig.walker;
        wb.zoomFieldOfView = ws.zoomFieldOfView;
        wb.muzzleFlash = &flash;
        // Shots start at the eye, not at the weapon, which hangs to the right of and below the
        // view's centre.
        wb.aimFrom = &camera;
        // The three lists grow together, so one index names the same slot in weaponOrder,
        // weapon_objects and weapon_behaviours.
        rig.player_weapons->weaponOrder.emplace_back(&w);
        rig.weapon_objects.push_back(&w);
        rig.weapon_behaviours.push_back(&wb);
    }

    SceneObject& gun = engine.create_object("Gun", &fps);
    rig.gun = &gun;
    gun.set_tag(WeaponZoom::tag);
    rig.zoom = &gun.add<WeaponZoom>();
    rig.zoom->playerWeapons = rig.player_weapons;
    rig.zoom->camera = camera.get<Camera>();
    // The same value the camera was given above; keep the two equal so that the view without zoom
    // is the one the player starts with.
    rig.zoom->normalFieldOfView = s.fieldOfView;

    rig.trigger = &root.add<WeaponBehaviorComponent>();
    rig.trigger->playerWeapons = rig.player_weapons;
    return rig;
}

void attach_touch_controls(const PlayerRig& rig, SceneObject* joystick, SceneObject* fire_button,
                           SceneObject* look_area) {
    // The radius and knob keep their defaults: a full push is half the element's width, and no
    // knob moves until the caller sets one.
    if (joystick) joystick->add<TouchJoystick>().walker = rig.walker;
    if (fire_button) fire_button->add<TouchTrigger>().trigger = rig.trigger;
    if (look_area) {
        auto& pad = look_area->add<LookPad>();
        pad.walker = rig.walker;
        // Lets the pad tell the touch the player already holds from one meant to turn the view.
        pad.player = rig.player;
    }
}

} // namespace th
