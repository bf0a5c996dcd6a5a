#include "platform/kit/player_rig.h"

#include "platform/app/camera.h"
#include "platform/core/engine.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/kit/weapon_zoom.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"

namespace th {

PlayerRig build_player_rig(Engine& engine, const PlayerRigSettings& s, SceneObject* parent) {
    PlayerRig rig;
    SceneObject& root = engine.create_object("Player", parent);
    rig.root = &root;
    root.set_tag("Player");
    root.set_layer(KitLayers::player);
    auto& capsule = root.add<CapsuleCollider>();
    capsule.center = {0.0f, 0.9f, 0.0f};
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    auto& body = root.add<RigidBody>();
    body.constraints = RigidBody::freeze_rotation;

    SceneObject& camera = engine.create_object("Main Camera", &root);
    rig.camera = &camera;
    camera.set_tag(Camera::main_tag);
    camera.add<Camera>().field_of_view = s.fieldOfView;

    rig.player = &root.add<FPSPlayer>();
    rig.player->medicKitHeal = s.medicKitHeal;
    rig.walker = &root.add<FPSRigidBodyWalker>();
    rig.walker->walkSpeed = s.walkSpeed;
    rig.walker->jumpSpeed = s.jumpSpeed;
    rig.walker->sensitivity = s.sensitivity;
    rig.walker->cameraObject = &camera;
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
        flash.set_active(false);
        auto& wb = w.add<WeaponBehavior>();
        wb.haveWeapon = ws.owned;
        wb.fireRate = ws.fireRate;
        wb.bulletsPerClip = ws.magazine;
        wb.bulletsLeft = ws.magazine;
        wb.reloadTime = ws.reloadTime;
        wb.damage = ws.damage;
        wb.range = ws.range;
        wb.spreadDegrees = ws.spreadDegrees;
        wb.zoomFieldOfView = ws.zoomFieldOfView;
        wb.muzzleFlash = &flash;
        wb.aimFrom = &camera;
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
    rig.zoom->normalFieldOfView = s.fieldOfView;

    rig.trigger = &root.add<WeaponBehaviorComponent>();
    rig.trigger->playerWeapons = rig.player_weapons;
    return rig;
}

} // namespace th
