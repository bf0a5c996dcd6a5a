#include "app/human_pilot.h"

#include "platform/app/camera.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_behavior_component.h"

#include <algorithm>
#include <cmath>

namespace th {

namespace {
// Soldiers are aimed at the chest, a target about half a metre wide; the head shows over cover.
constexpr float chest_height = 1.2f;
constexpr float head_height = 1.65f;
constexpr float chest_width = 0.5f;
// A turn searching the arena, degrees a second, and the pause to look after it.
constexpr float search_turn_speed = 70.0f;
constexpr double search_look = 0.6;

float wrap(float degrees) {
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

/// The minimum-jerk path of an aimed movement: the share of the way covered at `u` (0 to 1).
float minimum_jerk(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * u * (10.0f - 15.0f * u + 6.0f * u * u);
}
} // namespace

HumanPilot::HumanPilot(Engine& engine, const BotProfile& profile)
    : engine_(engine), profile_(profile), eyes_(engine),
      player_(engine.find_object_of_type<FPSPlayer>()),
      walker_(engine.find_object_of_type<FPSRigidBodyWalker>()),
      trigger_(engine.find_object_of_type<WeaponBehaviorComponent>()),
      camera_object_(engine.find_with_tag("MainCamera")), draws_(profile.seed ^ 0x9e3779b9u) {
    if (SceneObject* c = camera_object_.get()) camera_ = c->get<Camera>();
    if (const RecordingAudioDevice* ears =
            dynamic_cast<const RecordingAudioDevice*>(&AudioDevice::current()))
        sounds_seen_ = ears->recorded();
    if (player_) progress_from_ = player_->transform().position();
    progress_at_ = engine_.time();
    commanded_ = view_angles();
}

bool HumanPilot::ready() const {
    return player_ && walker_ && trigger_ && camera_object_;
}

float HumanPilot::normal(float sd) {
    return sd > 0.0f ? std::normal_distribution<float>(0.0f, sd)(draws_) : 0.0f;
}

double HumanPilot::reaction(const BotProfile& profile, int choices, std::mt19937& draws) {
    // Ex-Gaussian: a normal core and an exponential tail, slower by the Hick-Hyman law's bits
    // beyond the one bit of a simple reaction.
    const double bits = std::log2(static_cast<double>(std::max(choices, 1)) + 1.0) - 1.0;
    const double tail =
        profile.reaction_tail > 0.0f
            ? std::exponential_distribution<double>(1.0 / profile.reaction_tail)(draws)
            : 0.0;
    const double core = std::normal_distribution<double>(0.0, 0.03)(draws);
    return std::max(0.12, profile.reaction_time + profile.choice_per_bit * bits + core + tail);
}

double HumanPilot::draw_reaction(int choices) {
    return reaction(profile_, choices, draws_);
}

glm::vec2 HumanPilot::view_angles() const {
    if (!player_ || !walker_) return {0, 0};
    const glm::vec3 f = player_->transform().forward();
    return {glm::degrees(std::atan2(f.x, f.z)), walker_->pitch()};
}

glm::vec2 HumanPilot::angles_to(const glm::vec3& point) const {
    const glm::vec3 d = point - camera_object_->transform().position();
    return {glm::degrees(std::atan2(d.x, d.z)),
            glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z))))};
}

HumanPilot::View HumanPilot::view() const {
    const float vertical = camera_ ? camera_->field_of_view : 60.0f;
    const float aspect = camera_ ? camera_->aspect() : 16.0f / 9.0f;
    const float horizontal =
        glm::degrees(2.0f * std::atan(std::tan(glm::radians(vertical) / 2.0f) * aspect));
    return {view_angles(), horizontal, vertical};
}

bool HumanPilot::in_view(const glm::vec3& point) const {
    return camera_object_ && in_view(point, view());
}

bool HumanPilot::in_view(const glm::vec3& point, const View& v) const {
    const glm::vec2 to = angles_to(point);
    return std::abs(wrap(to.x - v.angles.x)) <= v.horizontal / 2.0f &&
           std::abs(to.y - v.angles.y) <= v.vertical / 2.0f;
}

void HumanPilot::hear() {
    const RecordingAudioDevice* ears =
        dynamic_cast<const RecordingAudioDevice*>(&AudioDevice::current());
    if (!ears || !camera_object_) return;
    const glm::vec3 me = camera_object_->transform().position();
    for (const PlayRecord& p : ears->plays_since(sounds_seen_)) {
        // Someone's shot or footstep; the player's own gun and steps, the voices and the music are
        // not placed, and bullets striking, casings, cries and the air strike tell of nobody.
        if (!p.spatial) continue;
        const bool shot = p.clip.find("shot") != std::string::npos,
                   step = p.clip.rfind("step_", 0) == 0;
        if ((!shot && !step) ||
            glm::distance(p.position, me) > (shot ? shot_hearing : footstep_hearing))
            continue;
        // Heard, not seen: a place to look at, told apart from the soldiers already known by where
        // it is.
        Known* near = nullptr;
        for (Known& k : known_)
            if (glm::distance(k.where, p.position) < 4.0f) near = &k;
        if (!near) near = &known_.emplace_back();
        if (!near->seen) near->where = p.position;
        near->last = engine_.time();
    }
}

void HumanPilot::perceive() {
    const double now = engine_.time();
    hear();
    if (!camera_object_ || !player_) return;
    const glm::vec3 me = camera_object_->transform().position();
    // The view does not move while the player looks.
    const View looking = view();
    for (SceneObject* e : engine_.find_all_with_tag("Flesh")) {
        const CharacterDamage* d = e->get<CharacterDamage>();
        if (!d || d->dead()) continue;
        const glm::vec3 at = e->transform().position();
        const float dist = glm::distance(at, me);
        bool seen = false;
        if (dist <= sight_range)
            for (const float h : {chest_height, head_height}) {
                const glm::vec3 p = at + glm::vec3(0, h, 0);
                if (in_view(p, looking) && eyes_.in_sight(p)) {
                    seen = true;
                    break;
                }
            }
        Known* k = nullptr;
        for (Known& known : known_)
            if (known.soldier.get() == e) k = &known;
        if (!seen) {
            if (k) k->seen = false;
            continue;
        }
        if (!k) {
            // A sound heard where he stands was his.
            for (Known& known : known_)
                if (!known.soldier && glm::distance(known.where, at) < 4.0f) k = &known;
            if (!k) k = &known_.emplace_back();
            k->soldier = ObjectHandle(e);
        }
        if (seen && !k->seen && (k->noticed_at < 0.0 || now - k->last > 1.0)) {
            int in_sight = 1;
            for (const Known& other : known_)
                in_sight += other.seen ? 1 : 0;
            k->noticed_at = now + draw_reaction(in_sight);
        }
        k->seen = seen;
        k->where = at;
        k->last = now;
    }
    // Forgotten: out of mind after the player's memory, or known dead (he fell in sight).
    std::erase_if(known_, [&](const Known& k) {
        if (now - k.last > profile_.memory) return true;
        if (!k.soldier) return false;
        const CharacterDamage* d = k.soldier.get() ? k.soldier->get<CharacterDamage>() : nullptr;
        return !d || (d->dead() && k.seen);
    });
    for (Known& k : known_)
        if (SceneObject* s = k.soldier.get()) {
            const CharacterDamage* d = s->get<CharacterDamage>();
            if (!d || d->dead()) k.seen = false;
        }
}

const HumanPilot::Known* HumanPilot::target() const {
    const double now = engine_.time();
    const glm::vec2 view = view_angles();
    const Known* best = nullptr;
    float best_off = 0.0f;
    for (const Known& k : known_) {
        if (!k.seen || k.noticed_at < 0.0 || now < k.noticed_at) continue;
        const glm::vec2 to = angles_to(k.where + glm::vec3(0, chest_height, 0));
        const float off = std::hypot(wrap(to.x - view.x), to.y - view.y);
        if (!best || off < best_off) best = &k, best_off = off;
    }
    return best;
}

void HumanPilot::plan_turn(const glm::vec3& point, float width) {
    const double now = engine_.time();
    const glm::vec2 view = view_angles();
    const glm::vec2 to = angles_to(point);
    const glm::vec2 d{wrap(to.x - view.x), to.y - view.y};
    const float distance = glm::length(d);
    from_ = view;
    commanded_ = view;
    if (distance < 1e-3f) {
        to_ = view;
        move_start_ = move_end_ = now;
    } else {
        // Where the hand lands: off along the movement by the spread (over or short) and a little
        // across.
        const glm::vec2 along = d / distance, across{-along.y, along.x};
        const float reach = distance * (1.0f + normal(profile_.endpoint_spread));
        const float aside = normal(profile_.endpoint_spread * 0.5f) * distance;
        to_ = view + along * reach + across * aside;
        // Fitts's law, held back by the fastest turn the hand can make (a minimum-jerk movement
        // peaks at 1.875 times its mean speed).
        const double fitts = profile_.fitts_a +
                             profile_.fitts_b * std::log2(distance / std::max(width, 0.05f) + 1.0f);
        const double fastest = 1.875 * distance / std::max(profile_.max_turn, 1.0f);
        move_start_ = now;
        move_end_ = now + std::max(fitts, fastest);
    }
    moving_ = true;
    next_plan_ = move_end_ + profile_.correction_delay;
}

void HumanPilot::move_hand() {
    const double now = engine_.time();
    glm::vec2 goal = commanded_;
    if (moving_) {
        const double span = std::max(move_end_ - move_start_, 1e-6);
        goal = from_ + (to_ - from_) * minimum_jerk(static_cast<float>((now - move_start_) / span));
        if (now >= move_end_) moving_ = false;
    }
    // The hand is never quite still: an offset that wanders about its aim.
    tremor_ = tremor_ * 0.9f + glm::vec2(normal(profile_.tremor), normal(profile_.tremor)) * 0.436f;
    const glm::vec2 step{wrap(goal.x - commanded_.x) + (tremor_.x - tremor_sent_.x),
                         goal.y - commanded_.y + (tremor_.y - tremor_sent_.y)};
    commanded_ = goal;
    tremor_sent_ = tremor_;
    // The hand moves the control by what it means to, whatever the view did meanwhile: what else
    // turned the view is seen, and corrected, only at the next look.
    const float per_pixel = walker_->lookDegreesPerPixel * walker_->sensitivity;
    if (per_pixel > 0.0f && (step.x != 0.0f || step.y != 0.0f)) walker_->look(step / per_pixel);
}

void HumanPilot::walk_toward(const glm::vec3* point) {
    const double now = engine_.time();
    if (!point) {
        walker_->set_move_input({0, 0});
        progress_from_ = player_->transform().position();
        progress_at_ = now;
        return;
    }
    // No way forward for a second: a step aside, round the cover.
    if (now - progress_at_ >= 1.0) {
        const glm::vec3 here = player_->transform().position();
        if (glm::distance(here, progress_from_) < 0.5f && now >= side_until_) {
            side_ = std::uniform_int_distribution<int>(0, 1)(draws_) ? 1.0f : -1.0f;
            side_until_ = now + 1.0;
        }
        progress_from_ = here;
        progress_at_ = now;
    }
    const glm::vec3 d = *point - player_->transform().position();
    const glm::vec3 f = player_->transform().forward();
    const float off = wrap(glm::degrees(std::atan2(d.x, d.z) - std::atan2(f.x, f.z)));
    // Walks on toward where it is looking once it faces the way, as a thumb on a stick does.
    const float ahead = std::abs(off) < 45.0f ? 1.0f : 0.0f;
    walker_->set_move_input(now < side_until_ ? glm::vec2{side_, 0.3f} : glm::vec2{0.0f, ahead});
}

void HumanPilot::steer() {
    if (!ready() || player_->dead()) return;
    const double now = engine_.time();
    if (now >= next_look_) {
        perceive();
        next_look_ = now + look_interval;
    }

    // Hurt: the medic kit, a choice reaction after the health bar shows it.
    if (profile_.medic_below > 0.0f && player_->hitPoints < profile_.medic_below) {
        if (medic_need_since_ < 0.0) medic_need_since_ = now + draw_reaction(2);
        if (now >= medic_need_since_ && use_medic_kit) {
            use_medic_kit();
            medic_need_since_ = -1.0;
        }
    } else {
        medic_need_since_ = -1.0;
    }
    // Many soldiers at once: the air strike.
    int recent = 0;
    for (const Known& k : known_)
        recent += now - k.last < 3.0 ? 1 : 0;
    if (recent >= profile_.air_strike_at && now - last_strike_ > 15.0) {
        if (strike_need_since_ < 0.0) strike_need_since_ = now + draw_reaction(2);
        if (now >= strike_need_since_ && use_air_strike) {
            if (use_air_strike()) last_strike_ = now;
            strike_need_since_ = -1.0;
        }
    } else {
        strike_need_since_ = -1.0;
    }

    WeaponBehavior* weapon = trigger_->current();
    const Known* fight = target();
    // Reloads when the magazine runs dry, or tops it up when nobody is about.
    if (weapon && !weapon->reloading() &&
        (weapon->bulletsLeft == 0 ||
         (known_.empty() && weapon->bulletsLeft < weapon->bulletsPerClip / 2))) {
        if (reload_at_ < 0.0) reload_at_ = now + draw_reaction(1);
        if (now >= reload_at_) {
            trigger_->Reload();
            reload_at_ = -1.0;
        }
    } else {
        reload_at_ = -1.0;
    }

    if (fight) {
        const glm::vec3 chest = fight->where + glm::vec3(0, chest_height, 0);
        const float dist =
            std::max(glm::distance(chest, camera_object_->transform().position()), 0.5f);
        const float width = glm::degrees(2.0f * std::atan(chest_width / 2.0f / dist));
        if (aimed_at_.get() != fight->soldier.get() || (!moving_ && now >= next_plan_)) {
            plan_turn(chest, width);
            aimed_at_ = fight->soldier;
        }
        move_hand();
        const glm::vec2 off = angles_to(chest) - view_angles();
        const bool on_target =
            std::hypot(wrap(off.x), off.y) <= width / 2.0f * profile_.fire_tolerance;
        if (on_target && weapon && weapon->bulletsLeft > 0)
            trigger_->PressTrigger();
        else
            trigger_->ReleaseTrigger();
        walk_toward(nullptr);
        return;
    }
    trigger_->ReleaseTrigger();
    aimed_at_ = ObjectHandle();

    // Known but out of sight: turns to where he was, and goes there. One in view is not noticed
    // yet (else he would be fought): nothing turns to him before the reaction is over.
    const Known* last = nullptr;
    bool noticing = false;
    for (const Known& k : known_) {
        noticing = noticing || k.seen;
        if (!k.seen && (!last || k.last > last->last)) last = &k;
    }
    if (last) {
        const glm::vec3 place = last->where + glm::vec3(0, chest_height, 0);
        if (!moving_ && now >= next_plan_) plan_turn(place, 10.0f);
        move_hand();
        walk_toward(now - last->last > 1.0 ? &last->where : nullptr);
        return;
    }

    // Someone in view, not noticed yet: the hand and the feet go on as they were.
    if (noticing) {
        move_hand();
        return;
    }

    // Nobody known: looks round, then walks somewhere else and looks again.
    if (now >= search_turn_at_ && !moving_) {
        const glm::vec2 view = view_angles();
        const float turn =
            90.0f * (std::uniform_int_distribution<int>(0, 1)(draws_) ? 1.0f : -1.0f);
        from_ = view;
        commanded_ = view;
        to_ = {view.x + turn, 0.0f};
        move_start_ = now;
        move_end_ = now + std::abs(turn) / search_turn_speed;
        moving_ = true;
        search_turn_at_ = move_end_ + search_look;
        next_plan_ = search_turn_at_;
    }
    move_hand();
    // Walks only between looks round, toward where it faces.
    const glm::vec3 ahead = player_->transform().position() + player_->transform().forward() * 5.0f;
    walk_toward(moving_ ? nullptr : &ahead);
}

} // namespace th
