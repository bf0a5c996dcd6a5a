/*
 * Chooses animation clips for a soldier each frame and adds a posed model to the scene. Damage, AI
 * and muzzle flash decide one action, which is cross-faded with the action before it; a short hit
 * clip is laid over both, and the resulting names, times and weights become the pose. Speed, walk
 * cycle and action start times are kept per soldier, so calls must share one running clock. Ending
 * the frame after the soldiers are added drops the state of those not seen.
 */
#include "platform/backends/desktop/soldier_model.h"

#include "platform/backends/desktop/world_scene.h"
#include "platform/core/scene_object.h"
#include "platform/kit/ai.h"
#include "platform/kit/character_damage.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace th {

namespace {

constexpr float fade_seconds = 0.2f;
/// Metres a full cycle of the walk and of the run covers (two steps).
constexpr float walk_stride = 1.5f, run_stride = 2.6f;
/// Speeds (metres per second) at which he walks, and at which he is fully running.
constexpr float walk_from = 0.25f, run_from = 2.2f, run_full = 3.6f;
constexpr float hit_seconds = 0.35f;
const char* const deaths[] = {"death_back", "death_front", "death_side"};

/// The time of a looping clip at `seconds` since it began.
float looped(const GltfModel& m, int clip, double seconds) {
    // A negative index stands for a clip the model lacks. Otherwise the time wraps: 3.0 s into a
    // 1.2 s clip gives 0.6; a zero length is kept out of fmod.
    if (clip < 0) return 0.0f;
    const float d = m.clips[static_cast<size_t>(clip)].duration;
    return d > 0.0f ? static_cast<float>(std::fmod(seconds, static_cast<double>(d))) : 0.0f;
}

/// The soldier's frame stood upright: his place, and his heading from his right-hand axis, which
/// stays level while the kit tips him over backwards.
glm::mat4 upright(const SceneObject& root) {
    const Transform& t = root.transform();
    const glm::vec3 right = t.right();
    glm::vec3 forward(-right.z, 0.0f, right.x);
    // A right axis of (1, 0, 0) gives forward (0, 0, 1). If it points straight up or down there is
    // no heading left to normalize, so +z is used.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(forward.z, 0.0f, -forward.x, 0.0f);
    m[1] = glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
    m[2] = glm::vec4(forward, 0.0f);
    m[3] = glm::vec4(t.position(), 1.0f);
    return m;
}

} // namespace

void SoldierModel::end_frame() {
    for (auto it = states_.begin(); it != states_.end();) {
        if (!it->second.seen || !it->second.soldier) {
            it = states_.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

// Returns a copy of the blend from the soldier's latest add, or an empty list when no state is
// held for him.
std::vector<SoldierModel::Blend> SoldierModel::playing(const SceneObject& root) const {
    auto it = states_.find(&root);
    return it == states_.end() ? std::vector<Blend>{} : it->second.playing;
}

void SoldierModel::add(WorldScene& scene, SceneObject& root, const GltfModel& model, double now,
                       glm::vec3 eye) {
    const CharacterDamage* damage = root.get<CharacterDamage>();
    const AI* ai = root.get<AI>();
    const bool dead = damage && damage->dead();
    SceneObject* gun_object = root.child("Gun");
    SceneObject* flash_object = gun_object ? gun_object->child("MuzzleFlash") : nullptr;
    const bool firing = flash_object && flash_object->active_in_hierarchy() && !dead;

    State& s = states_[&root];
    const glm::vec3 at = root.transform().position();
    // A new soldier may reuse a removed one's address, so the handle decides whether the old state
    // still belongs to him.
    if (s.soldier.get() != &root) {
        s = State{};
        s.soldier = ObjectHandle(&root);
        s.last_time = now;
        s.last_at = at;
        s.action_since = now;
    }
    s.seen = true;
    const float dt = static_cast<float>(std::clamp(now - s.last_time, 0.0, 0.1));
    if (dt > 0.0f) {
        const float measured =
            dead ? 0.0f : glm::length(glm::vec2(at.x - s.last_at.x, at.z - s.last_at.z)) / dt;
        // Eased, so one long frame does not jerk his legs.
        s.speed += (measured - s.speed) * std::min(1.0f, dt * 10.0f);
        s.last_time = now;
        s.last_at = at;
    }
    const glm::mat4 frame = upright(root);
    const glm::vec3 forward = glm::vec3(frame[2]);

    // What he is doing, in the order it wins.
    std::string action;
    if (dead) {
        if (s.died_at < 0.0) s.died_at = now;
        // Hashing the name gives the same clip every frame; a pick that varied would restart the
        // fade each time. The 3 must match the number of deaths.
        const size_t pick = std::hash<std::string>{}(root.name()) % 3;
        action = deaths[pick];
    } else if (firing) {
        action = "shoot";
    } else if (ai && ai->taking_cover() && s.speed < walk_from) {
        // Down in cover, between bursts.
        action = "reload";
    } else if (ai && ai->attacking()) {
        action = "aim";
    } else {
        action = "move";
    }
    // A new flinch waits until the last has played out, and its side is fixed at the start so the
    // clip does not switch if he turns.
    if (damage && damage->is_flashing() && !dead && now - s.hit_at > hit_seconds) {
        s.hit_at = now;
        const glm::vec3 to_player = eye - at;
        s.hit_from_behind =
            glm::dot(glm::vec2(to_player.x, to_player.z), glm::vec2(forward.x, forward.z)) < 0.0f;
    }
    if (action != s.action) {
        s.previous_action = s.action;
        // Keeps how far the old clip had got, so it plays on while fading: 0.05 s after 2 s of
        // aiming, aim is at 2.05 with weight 0.75 and the new action has 0.25. Only one earlier
        // action is held, so a change in mid-fade drops the older one.
        s.previous_time = static_cast<float>(now - s.action_since);
        s.action = action;
        s.action_since = now;
    }
    const double since = now - s.action_since;

    // The walk and run cycles advance with the ground covered.
    const float run_share = std::clamp((s.speed - run_from) / (run_full - run_from), 0.0f, 1.0f);
    const float stride = glm::mix(walk_stride, run_stride, run_share);
    // A fraction of a full cycle, shared by walk and run so their legs stay in step while blended.
    // At 2.9 m/s run_share is 0.5 and a cycle covers 2.05 m.
    s.cycle = std::fmod(s.cycle + s.speed * dt / stride, 1.0f);

    s.playing.clear();
    const auto push = [&](const std::string& name, float time, float weight) {
        if (weight > 0.001f) s.playing.push_back({name, time, weight});
    };
    const auto add_action = [&](const std::string& a, double seconds, float weight) {
        if (a.empty() || weight <= 0.0f) return;
        if (a == "move") {
            // Idle gives way between 0.25 and 0.85 m/s. The three weights add up to `weight`: at
            // 0.55 m/s idle and walk get half each and run none.
            const float moving = std::clamp((s.speed - walk_from) / 0.6f, 0.0f, 1.0f);
            push("idle", looped(model, model.clip("idle"), seconds), weight * (1.0f - moving));
            const int walk = model.clip("walk"), run = model.clip("run");
            const auto cycle_time = [&](int clip) {
                return clip < 0 ? 0.0f : s.cycle * model.clips[static_cast<size_t>(clip)].duration;
            };
            push("walk", cycle_time(walk), weight * moving * (1.0f - run_share));
            push("run", cycle_time(run), weight * moving * run_share);
        } else if (a.rfind("death", 0) == 0) {
            const int c = model.clip(a);
            const float d = c < 0 ? 0.0f : model.clips[static_cast<size_t>(c)].duration;
            // Timed from the death itself and held at the clip's end, so he stays down instead of
            // looping.
            push(a, std::min(static_cast<float>(now - s.died_at), d), weight);
        } else {
            push(a, looped(model, model.clip(a), seconds), weight);
        }
    };
    // The first action has nothing to fade from and starts at full weight.
    const float fade = s.previous_action.empty()
                           ? 1.0f
                           : std::clamp(static_cast<float>(since) / fade_seconds, 0.0f, 1.0f);
    add_action(s.action, since, fade);
    add_action(s.previous_action, s.previous_time + since, 1.0f - fade);
    const float hit_age = static_cast<float>(now - s.hit_at);
    if (!dead && hit_age < hit_seconds) {
        // The flinch rides on whatever he does, strongest at first.
        const char* hit = s.hit_from_behind ? "hit_back" : "hit_front";
        const float share = 0.8f * (1.0f - hit_age / hit_seconds);
        // Scaling the others by what the hit leaves keeps the sum unchanged: at the start the hit
        // has 0.8 and the rest 0.2, halfway through 0.4 and 0.6.
        for (Blend& b : s.playing)
            b.weight *= 1.0f - share;
        push(hit, hit_age, share);
    }

    plays_.clear();
    for (const Blend& b : s.playing)
        plays_.push_back({model.clip(b.clip), b.time, b.weight});
    WorldModel w;
    // Only a pointer is stored, so the model must outlive the scene's use of it.
    w.model = &model;
    w.world = GltfModel::to_world(frame);
    model.pose(plays_, w.nodes, w.joints);
    if (dead) {
        w.tint = glm::vec3(0.62f);
    } else if (damage && damage->is_flashing()) {
        w.emissive = 0.55f;
    }
    scene.models.push_back(std::move(w));
}

} // namespace th
