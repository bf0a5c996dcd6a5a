/*
 * Builds an enemy soldier from settings, either directly or through a template that repeats the
 * build on demand. The root carries the body, AI and damage components, while the head and gun are
 * children with their own parts. The children come first because the AI is given handles to the
 * gun and its flash.
 */
#include "platform/kit/soldier_template.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/kit/ai.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/damage_zone.h"
#include "platform/kit/kit_layers.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace th {

SceneObject& build_soldier(Engine& engine, const SoldierSettings& s, SceneObject* parent) {
    SceneObject& root = engine.create_object(s.name, parent);
    root.set_tag("Flesh");
    root.set_layer(KitLayers::enemy);

    // The body capsule stops below the head so a shot at the head meets the head's own collider.
    auto& body = root.add<CapsuleCollider>();
    // The capsule reaches from 0 to 1.5, and the head's sphere starts at 1.65 - 0.17 = 1.48. The
    // small overlap leaves no gap at the neck for a shot to pass through.
    body.center = {0.0f, 0.75f, 0.0f};
    body.radius = 0.35f;
    body.height = 1.5f;
    auto& rb = root.add<RigidBody>();
    rb.constraints = RigidBody::freeze_rotation;

    SceneObject& head = engine.create_object("Head", &root);
    // The head's collider is on its own object, which needs the enemy layer for the player_shots
    // mask to include it.
    head.set_layer(KitLayers::enemy);
    head.transform().set_local_position({0.0f, 1.65f, 0.0f});
    head.add<SphereCollider>().radius = 0.17f;
    // WeaponBehavior multiplies its damage by this and applies it to the CharacterDamage it finds
    // up the tree, here on the root: a 34 point shot at the head takes 34 * 2 = 68.
    head.add<DamageZone>().multiplier = s.headMultiplier;

    SceneObject& gun = engine.create_object("Gun", &root);
    gun.transform().set_local_position({0.25f, 1.35f, 0.5f});
    // His shots are heard from where he stands: fainter the farther he is.
    auto& gun_sound = gun.add<AudioSource>();
    gun_sound.spatial = true;
    gun_sound.minDistance = s.soundMinDistance;
    gun_sound.maxDistance = s.soundMaxDistance;
    SceneObject& flash = engine.create_object("MuzzleFlash", &gun);
    flash.transform().set_local_position({0.0f, 0.0f, 0.3f});
    // Starts hidden; the AI gets a handle to it below.
    flash.set_active(false);

    auto& ai = root.add<AI>();
    ai.shootRange = s.shootRange;
    ai.attackRange = s.attackRange;
    ai.listenRange = s.listenRange;
    ai.walkSpeed = s.walkSpeed;
    ai.stopDistance = s.stopDistance;
    ai.turnSpeed = s.turnSpeed;
    ai.reactionTime = s.reactionTime;
    ai.fireInterval = s.fireInterval;
    ai.damage = s.damage;
    ai.spreadDegrees = s.spreadDegrees;
    ai.coverRadius = s.coverRadius;
    ai.gun = &gun;
    ai.muzzleFlash = &flash;
    ai.fireSound = s.fireSound;

    auto& damage = root.add<CharacterDamage>();
    damage.hitPoints = s.hitPoints;
    damage.removeDelay = s.removeDelay;
    return root;
}

SceneTemplate make_soldier_template(const SoldierSettings& settings) {
    // The settings are captured by value, so the template stays usable after the caller's settings
    // are gone, and later changes to them do not reach it. Each soldier is built without a parent.
    return SceneTemplate{settings.name, [settings](Engine& e) -> SceneObject& {
                             return build_soldier(e, settings);
                         }};
}

} // namespace th
