/*
 * Picks the clips that show what a held weapon is doing, poses its model with them and pushes the
 * result into the scene's held models. Like the figure built from shapes, it finds shots and
 * reloads by comparing the weapon with what add stored last time, and needs end_frame after the
 * frame's calls to add. One clip is chosen by priority, then blended with the sight clip as the
 * view zooms.
 */
#include "platform/backends/desktop/held_weapon_model.h"

#include "platform/backends/desktop/held_weapon_figure.h"
#include "platform/backends/desktop/world_scene.h"
#include "platform/core/scene_object.h"
#include "platform/kit/weapon_behavior.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace th {

std::string HeldWeaponModel::model_name(const WeaponBehavior& w) {
    return held_weapon_model(HeldWeaponFigure::kind_of(w));
}

glm::mat4 HeldWeaponModel::placement(const glm::mat4& eye, float in) {
    // Held low and to the right, coming onto the eye's line as the sight is brought up.
    const glm::vec3 carry = glm::vec3(0.07f, -0.06f, 0.02f) * (1.0f - in);
    // The offset is applied in the eye's own space, so it follows the view; at in = 0.5 half of it
    // is left.
    return GltfModel::to_world(glm::translate(eye, carry));
}

void HeldWeaponModel::end_frame() {
    for (auto it = motions_.begin(); it != motions_.end();) {
        if (!it->second.seen || !it->second.weapon) {
            it = motions_.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

// Gives an empty string for a weapon without an entry, such as one end_frame has dropped.
std::string HeldWeaponModel::clip(const WeaponBehavior& w) const {
    auto it = motions_.find(&w);
    return it == motions_.end() ? std::string() : it->second.clip;
}

void HeldWeaponModel::add(WorldScene& scene, WeaponBehavior& w, const GltfModel& model,
                          const glm::mat4& eye, float zoom, double now, float away) {
    Motion& m = motions_[&w];
    if (m.weapon.get() != &w.object()) {
        m = Motion{};
        m.weapon = ObjectHandle(&w.object());
        m.shots = w.shots_fired();
        m.shown_at = now;
    }
    m.seen = true;
    if (w.shots_fired() > m.shots) m.shot_at = now;
    m.shots = w.shots_fired();
    if (w.reloading() && !m.reloading) m.reload_at = now;
    m.reloading = w.reloading();

    // A clip the model lacks counts as zero long, which keeps the times worked out from it finite,
    // and play then leaves it out.
    const auto duration = [&](const char* name) {
        const int c = model.clip(name);
        return c < 0 ? 0.0f : model.clips[static_cast<size_t>(c)].duration;
    };
    std::vector<GltfModel::Play> plays;
    const auto play = [&](const char* name, float time, float weight) {
        if (weight > 0.0f && model.clip(name) >= 0)
            plays.push_back({model.clip(name), time, weight});
    };
    const float since_shown = static_cast<float>(now - m.shown_at);
    const float since_shot = static_cast<float>(now - m.shot_at);
    const float ready = std::max(0.05f, w.readyTime);
    // The first branch that holds wins, so putting away beats drawing, and drawing beats a reload.
    // The clip runs backwards here: away = 0.25 shows it at three quarters, and 1 at its start.
    if (away > 0.0f) {
        m.clip = "switch";
        play("switch", (1.0f - std::min(away, 1.0f)) * duration("switch"), 1.0f);
    } else if (since_shown < ready) {
        m.clip = "switch";
        play("switch", since_shown / ready * duration("switch"), 1.0f);
    } else if (m.reloading) {
        m.clip = "reload";
        const float p = std::clamp(
            static_cast<float>(now - m.reload_at) / std::max(0.1f, w.reloadTime), 0.0f, 1.0f);
        play("reload", p * duration("reload"), 1.0f);
    } else if (w.bulletsLeft <= 0) {
        // Tested before the fire branch, so the shot that empties the magazine plays this clip
        // instead. The time stops at the clip's end, which holds its last pose.
        m.clip = "empty";
        play("empty", std::min(std::max(since_shot, 0.0f), duration("empty")), 1.0f);
    } else if (since_shot >= 0.0f && since_shot < duration("fire")) {
        m.clip = "fire";
        play("fire", since_shot, 1.0f);
    } else {
        m.clip = "idle";
        const float d = duration("idle");
        play("idle", d > 0.0f ? static_cast<float>(std::fmod(now, static_cast<double>(d))) : 0.0f,
             1.0f);
    }
    // Brought toward the eye as the view narrows: the sight reaches the eye's line half way in,
    // where the scope's mask takes over.
    const float in = away > 0.0f ? 0.0f : std::clamp(zoom * 2.0f, 0.0f, 1.0f);
    // The weights cross over: zoom 0.3 gives in = 0.6, leaving the chosen clip 0.4 and scope_in
    // 0.6. A switch or a reload keeps its full weight, though placement still moves the model with
    // in.
    if (in > 0.0f && m.clip != "switch" && m.clip != "reload") {
        for (GltfModel::Play& p : plays)
            p.weight *= 1.0f - in;
        play("scope_in", in * duration("scope_in"), in);
        if (in >= 0.5f) m.clip = "scope_in";
    }
    WorldModel out;
    // Only the address is stored, so the model must outlive the scene's use of this entry.
    out.model = &model;
    out.world = placement(eye, in);
    out.shadow = false;
    out.tint = glm::vec3(brightness);
    model.pose(plays, out.nodes, out.joints);
    scene.held_models.push_back(std::move(out));
}

} // namespace th
