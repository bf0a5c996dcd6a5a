/*
 * Plays a fight frame by frame through the walker and the trigger. Each call of steer takes the
 * nearest living enemy, turns the view to its chest, then stands and fires or walks on, depending
 * on whether a ray from the camera to the chest is clear. The reaction clock and the aim error
 * carry over between frames.
 */
#include "app/combat_pilot.h"

#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/physics/physics.h"

#include <cmath>

namespace th {

namespace {
// Soldiers are aimed at the chest.
constexpr float chest_height = 1.2f;
} // namespace

CombatPilot::CombatPilot(Engine& engine)
    : engine_(engine), player_(engine.find_object_of_type<FPSPlayer>()),
      walker_(engine.find_object_of_type<FPSRigidBodyWalker>()),
      trigger_(engine.find_object_of_type<WeaponBehaviorComponent>()),
      camera_(engine.find_with_tag("MainCamera")) {}

bool CombatPilot::ready() const {
    return player_ && walker_ && trigger_ && camera_;
}

SceneObject* CombatPilot::nearest_enemy() const {
    if (!player_) return nullptr;
    SceneObject* best = nullptr;
    float best_d = 0.0f;
    for (SceneObject* e : engine_.find_all_with_tag("Flesh")) {
        const CharacterDamage* d = e->get<CharacterDamage>();
        if (!d || d->dead()) continue;
        const float dist =
            glm::distance(e->transform().position(), player_->transform().position());
        // best_d means nothing until best is set, hence the test order. At equal distance the
        // first one found stays.
        if (!best || dist < best_d) best_d = dist, best = e;
    }
    return best;
}

void CombatPilot::aim_at(const glm::vec3& point, glm::vec2 error) {
    if (!ready()) return;
    const glm::vec3 d = point - camera_->transform().position();
    const glm::vec3 f = player_->transform().forward();
    // The difference of two headings can pass half a turn: 350 degrees becomes -10 below, so the
    // view turns the short way.
    float yaw = glm::degrees(std::atan2(d.x, d.z) - std::atan2(f.x, f.z)) + error.x;
    while (yaw > 180.0f)
        yaw -= 360.0f;
    while (yaw < -180.0f)
        yaw += 360.0f;
    const float pitch = glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z)))) -
                        walker_->pitch() + error.y;
    const float per_pixel = walker_->lookDegreesPerPixel * walker_->sensitivity;
    // The look control takes pixels, so the degrees are divided by this; at zero sensitivity there
    // is no turn to ask for.
    if (per_pixel <= 0.0f) return;
    walker_->look({yaw / per_pixel, pitch / per_pixel});
}

bool CombatPilot::in_sight(const glm::vec3& point) const {
    if (!camera_) return false;
    const glm::vec3 eye = camera_->transform().position();
    const glm::vec3 to = point - eye;
    const float dist = glm::length(to);
    // A point at the eye has no direction, and dividing by its distance would give the ray NaNs.
    if (dist < 1e-3f) return true;
    return !Physics::raycast_any(eye, to / dist, dist, KitLayers::solid);
}

void CombatPilot::steer() {
    if (!ready() || player_->dead()) return;
    // Comes before the search for a target, so a hurt player heals even with no enemy left.
    if (use_medic_kit && player_->hitPoints < medic_below) use_medic_kit();
    SceneObject* target = nearest_enemy();
    if (!target) {
        walker_->set_move_input({0, 0});
        return;
    }
    // The reaction wait belongs to one enemy, so a new target starts it again.
    if (target != target_.get()) {
        target_ = target;
        in_sight_since_ = -1.0;
    }
    // The hand wanders: a new aim error every 0.4 s of game time.
    if (aim_error > 0.0f && engine_.time() >= next_error_) {
        std::uniform_real_distribution<float> off(-aim_error, aim_error);
        // Height wanders half as far as heading: an aim_error of 2 gives up to 2 degrees of yaw
        // and 1 of pitch.
        error_ = glm::vec2(off(draws_), off(draws_) * 0.5f);
        next_error_ = engine_.time() + 0.4;
    }
    const glm::vec3 chest = target->transform().position() + glm::vec3(0, chest_height, 0);
    aim_at(chest, error_);
    if (in_sight(chest)) {
        walker_->set_move_input({0, 0});
        if (in_sight_since_ < 0.0) in_sight_since_ = engine_.time();
        if (engine_.time() - in_sight_since_ >= reaction_time) trigger_->Fire();
    } else {
        // Losing sight for even one frame makes the next sighting wait the full reaction time.
        in_sight_since_ = -1.0;
        walker_->set_move_input({0, 1}); // walk on toward it, round the cover
    }
}

} // namespace th
