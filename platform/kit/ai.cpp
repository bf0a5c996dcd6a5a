#include "platform/kit/ai.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/kit_lookup.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

namespace th {

TH_OPERATIONS(AI)

namespace {
/// Seconds between two looks for a missing player.
constexpr double lookup_interval = 0.5;
/// An attack ends only once the player is this much beyond the attack range, so a player
/// standing at the edge does not make the soldier stop and go every frame.
constexpr float attack_hysteresis = 2.0f;
/// The soldier fires only once he has turned this close (degrees) to the player.
constexpr float max_aim_error = 20.0f;
/// Obstacles are looked for at this height, this far ahead; a detour lasts this long.
constexpr float knee_height = 0.5f;
constexpr float obstacle_reach = 1.2f;
constexpr double detour_time = 0.8;
/// Soldiers keep this far (metres) from each other; the neighbours are looked up this often.
constexpr float personal_space = 1.2f;
constexpr double crowd_check_interval = 0.25;
} // namespace

void AI::on_first_frame() {
    damage_ = object().get<CharacterDamage>();
    // Numbered in the order the soldiers come into play, never by where the engine keeps them:
    // any other object made before him (a menu's picture) would move that.
    uint32_t last = 0;
    for (const AI* other : object().engine().find_objects_of_type<AI>())
        last = std::max(last, other->number_);
    number_ = last + 1;
    player();
}

SceneObject* AI::player() {
    SceneObject* p = player_.get();
    if (!p) {
        Engine& e = object().engine();
        if (e.time() < next_lookup_ && next_lookup_ > 0.0) return nullptr;
        next_lookup_ = e.time() + lookup_interval;
        p = e.find_with_tag(player_tag);
        player_ = p;
        player_health_ = p ? p->get_in_children<FPSPlayer>(true) : nullptr;
    }
    return p && p->active_in_hierarchy() ? p : nullptr;
}

void AI::on_frame() {
    if (damage_ && damage_->dead()) return;
    Engine& e = object().engine();
    const double now = e.time();
    if (flash_until_ > 0.0 && now >= flash_until_) {
        flash_until_ = 0.0;
        if (SceneObject* flash = muzzleFlash.get()) flash->set_active(false);
    }
    // A frozen world (before the start, while paused) notices nothing and moves nothing.
    if (e.delta() <= 0.0f) return;

    SceneObject* p = player();
    if (!p) {
        stand();
        return;
    }
    const glm::vec3 me = transform().position();
    const glm::vec3 feet = p->transform().position();
    const float distance = glm::distance(me, feet);
    if (!noticed_ && (huntPlayer || distance <= listenRange)) noticed_ = true;
    if (!noticed_ || (player_health_ && player_health_->dead())) {
        stand();
        return;
    }
    turn_toward(feet);

    if (!attacking_ && distance <= attackRange) {
        attacking_ = true;
        isenemyfound = true;
        in_sight_ = false;
        next_sight_check_ = 0.0;
        first_shot_at_ = now + reactionTime;
        if (coverRadius > 0.0f) {
            const std::optional<glm::vec3> cover = find_cover(feet);
            taking_cover_ = cover.has_value();
            if (cover) {
                cover_at_ = *cover;
                // Never longer than it takes to run there, with room to step round things.
                cover_until_ =
                    now + 2.0 * glm::distance(me, *cover) / std::max(0.5f, walkSpeed) + 1.0;
            }
        }
    } else if (attacking_ && distance > attackRange + attack_hysteresis) {
        attacking_ = false;
    }
    if (IsAllowToAttack && !was_allowed_)
        first_shot_at_ = std::max(first_shot_at_, now + reactionTime);
    was_allowed_ = IsAllowToAttack;

    if (attacking_ && now >= next_sight_check_) {
        next_sight_check_ = now + sightCheckInterval;
        // From the muzzle, not the eyes: a soldier peering round a corner must also have his gun
        // clear of it, or every shot would hit the wall.
        const bool seen = sees(muzzle(), *p);
        // Coming out from behind cover gives the player a moment too.
        if (seen && !in_sight_) first_shot_at_ = std::max(first_shot_at_, now + reactionTime * 0.5);
        in_sight_ = seen;
    }
    if (taking_cover_) {
        glm::vec3 to = cover_at_ - me;
        to.y = 0.0f;
        if (!attacking_ || glm::length(to) < 0.4f || now >= cover_until_) {
            taking_cover_ = false;
        } else {
            walk(cover_at_, glm::length(to) + stopDistance);
            return;
        }
    }
    const bool in_position = attacking_ && in_sight_ && distance <= shootRange;
    if (in_position)
        stand();
    else if (attacking_ && !in_sight_)
        // Out of sight he closes in past his stop distance: standing there he would wait for
        // ever with a wall between them; walking on he steps round it.
        walk(feet, distance + stopDistance);
    else
        walk(feet, distance);
    if (in_position && IsAllowToAttack && facing(feet) && now >= first_shot_at_ &&
        now >= next_shot_at_) {
        next_shot_at_ = now + fireInterval;
        shoot(*p);
    }
}

std::optional<glm::vec3> AI::find_cover(const glm::vec3& threat) const {
    const glm::vec3 me = transform().position();
    std::optional<glm::vec3> best;
    float best_d = coverRadius;
    for (BoxCollider* box : object().engine().objects_of_type<BoxCollider>()) {
        if (!box->enabled() || box->attached_body() ||
            !Physics::in_mask(box->object().layer(), KitLayers::solid))
            continue;
        const WorldBounds b = box->world_bounds();
        const glm::vec3 size = b.max - b.min;
        // Knee to head high and no longer than a few men side by side: cover, not a wall or the
        // ground.
        if (size.y < 0.8f || size.y > 3.2f || b.min.y > 0.3f || std::max(size.x, size.z) > 8.0f)
            continue;
        const glm::vec3 centre = (b.min + b.max) * 0.5f;
        glm::vec3 away = centre - threat;
        away.y = 0.0f;
        const float len = glm::length(away);
        if (len < 1e-3f) continue;
        away /= len;
        // Out past the box's edge along the line from the player, by half a body and a bit.
        const float reach = 0.5f * (std::abs(away.x) * size.x + std::abs(away.z) * size.z) + 0.75f;
        const glm::vec3 spot(centre.x + away.x * reach, me.y, centre.z + away.z * reach);
        const float d = glm::distance(glm::vec2(me.x, me.z), glm::vec2(spot.x, spot.z));
        if (d < best_d) {
            best_d = d;
            best = spot;
        }
    }
    return best;
}

void AI::on_hidden() {
    flash_until_ = 0.0;
    if (SceneObject* flash = muzzleFlash.get()) flash->set_active(false);
    stand();
}

glm::vec3 AI::muzzle() const {
    return gun ? gun->transform().position() : transform().position() + glm::vec3(0, eye_height, 0);
}

bool AI::sees(const glm::vec3& from, SceneObject& target) const {
    // A gun held out through a wall (the soldier pressed against it) sees nothing: the line from
    // his body to the muzzle must be clear first.
    const glm::vec3 me = transform().position();
    const glm::vec3 body(me.x, from.y, me.z);
    const glm::vec3 reach = from - body;
    const float reach_length = glm::length(reach);
    if (reach_length > 1e-4f &&
        Physics::raycast_any(body, reach / reach_length, reach_length, KitLayers::solid))
        return false;
    const glm::vec3 chest = target.transform().position() + glm::vec3(0, aim_height, 0);
    const glm::vec3 to = chest - from;
    const float length = glm::length(to);
    if (length < 1e-4f) return true;
    const auto hit = Physics::raycast(from, to / length, length, KitLayers::enemy_shots);
    return !hit || hit->root == &target.root();
}

void AI::walk(const glm::vec3& to, float distance) {
    glm::vec3 dir = to - transform().position();
    dir.y = 0.0f;
    const float len = glm::length(dir);
    if (distance <= stopDistance || len < 1e-4f) {
        stand();
        return;
    }
    dir /= len;
    const double now = object().engine().time();
    if (now >= next_path_check_) {
        next_path_check_ = now + sightCheckInterval;
        // Something solid just ahead: step around it for a while, always to the same side.
        if (Physics::raycast_any(transform().position() + glm::vec3(0, knee_height, 0), dir,
                                 obstacle_reach, KitLayers::solid))
            detour_until_ = now + detour_time;
    }
    if (now < detour_until_) {
        const glm::vec3 side = glm::vec3(dir.z, 0.0f, -dir.x) * (number_ % 2 ? 1.0f : -1.0f);
        dir = glm::normalize(side + dir * 0.2f);
    }
    move(dir * walkSpeed, distance - stopDistance);
}

void AI::stand() {
    move(glm::vec3(0.0f), 0.0f);
}

void AI::move(glm::vec3 velocity, float room) {
    velocity += keep_apart() * walkSpeed;
    if (RigidBody* body = object().get<RigidBody>(); body && !body->is_kinematic) {
        body->velocity.x = velocity.x;
        body->velocity.z = velocity.z;
        return;
    }
    glm::vec3 step = velocity * object().engine().delta();
    // Without a rigid body nothing else stops him at the stop distance.
    const float len = glm::length(step);
    if (room > 0.0f && len > room) step *= room / len;
    transform().translate(step);
}

glm::vec3 AI::keep_apart() {
    Engine& e = object().engine();
    if (e.time() >= next_crowd_check_) {
        next_crowd_check_ = e.time() + crowd_check_interval;
        crowd_.clear();
        const glm::vec3 me = transform().position();
        for (AI* other : e.find_objects_of_type<AI>())
            if (other != this &&
                glm::distance(other->transform().position(), me) < personal_space * 3.0f)
                crowd_.emplace_back(other);
    }
    glm::vec3 push(0.0f);
    const glm::vec3 me = transform().position();
    for (const Handle<AI>& h : crowd_) {
        const AI* other = h.get();
        if (!other || (other->damage_ && other->damage_->dead())) continue;
        glm::vec3 away = me - other->transform().position();
        away.y = 0.0f;
        const float d = glm::length(away);
        if (d >= personal_space) continue;
        // Two soldiers on the same spot part by the order they came into play.
        away = d > 1e-4f ? away / d : glm::vec3(number_ < other->number_ ? 1.0f : -1.0f, 0, 0);
        push += away * (1.0f - d / personal_space);
    }
    return push;
}

void AI::turn_toward(const glm::vec3& at) {
    const glm::vec3 to = at - transform().position();
    if (to.x * to.x + to.z * to.z < 1e-6f) return;
    const float want = glm::degrees(std::atan2(to.x, to.z));
    const glm::vec3 fwd = transform().forward();
    const float have = glm::degrees(std::atan2(fwd.x, fwd.z));
    float diff = std::remainder(want - have, 360.0f);
    const float most = turnSpeed * object().engine().delta();
    diff = std::clamp(diff, -most, most);
    transform().set_rotation(glm::angleAxis(glm::radians(have + diff), glm::vec3(0, 1, 0)));
}

bool AI::facing(const glm::vec3& at) const {
    glm::vec3 to = at - transform().position();
    to.y = 0.0f;
    glm::vec3 fwd = transform().forward();
    fwd.y = 0.0f;
    if (glm::length(to) < 1e-4f || glm::length(fwd) < 1e-4f) return true;
    return glm::dot(glm::normalize(to), glm::normalize(fwd)) >=
           std::cos(glm::radians(max_aim_error));
}

void AI::shoot(SceneObject& target) {
    ++shots_fired_;
    const glm::vec3 from = muzzle();
    const glm::vec3 chest = target.transform().position() + glm::vec3(0, aim_height, 0);
    glm::vec3 aim = chest - from;
    const float length = glm::length(aim);
    if (length < 1e-4f) return;
    aim /= length;
    // Spread: a turn of up to `spreadDegrees` sideways and up or down.
    const glm::vec3 side = glm::length(glm::cross(aim, glm::vec3(0, 1, 0))) > 1e-4f
                               ? glm::normalize(glm::cross(aim, glm::vec3(0, 1, 0)))
                               : glm::vec3(1, 0, 0);
    const float yaw = glm::radians(Random::range(-spreadDegrees, spreadDegrees));
    const float pitch = glm::radians(Random::range(-spreadDegrees, spreadDegrees));
    const glm::vec3 dir =
        glm::angleAxis(pitch, side) * (glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * aim);

    if (SceneObject* flash = muzzleFlash.get()) {
        flash->set_active(true);
        flash_until_ = object().engine().time() + muzzleFlashTime;
    }
    SceneObject* voice = gun && gun->get<AudioSource>() ? gun.get() : &object();
    play_on(voice, fireSound);
    bool hit_player = false;
    if (const auto hit = Physics::raycast(from, dir, length + 2.0f, KitLayers::enemy_shots)) {
        onImpact.raise(*hit);
        if (FPSPlayer* victim = hit->root->get_in_children<FPSPlayer>(true)) {
            victim->ApplyDamage(damage);
            hit_player = true;
        }
    }
    onShot.raise(hit_player);
}

} // namespace th
