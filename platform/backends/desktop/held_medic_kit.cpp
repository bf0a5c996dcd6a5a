#include "platform/backends/desktop/held_medic_kit.h"

#include "platform/backends/desktop/held_weapon_model.h"
#include "platform/backends/desktop/world_scene.h"
#include "platform/kit/fps_player.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

namespace th {

namespace {

/// Seconds the weapon takes to go down as the kit comes up, and to come back as it goes.
constexpr float put_away = 0.25f;
constexpr float bring_back = 0.3f;

} // namespace

bool HeldMedicKit::pose(WorldScene& scene, const GltfModel& hands, const GltfModel& kit,
                        const glm::mat4& eye, float t) {
    const int clip = hands.clip("use");
    const int joint = hands.node("kit");
    if (clip < 0 || joint < 0) return false;
    WorldModel held;
    held.model = &hands;
    held.world = HeldWeaponModel::placement(eye, 0.0f);
    held.shadow = false;
    held.tint = glm::vec3(HeldWeaponModel::brightness);
    std::vector<glm::mat4> rest_nodes, rest_joints;
    hands.pose({}, rest_nodes, rest_joints);
    hands.pose({{clip, t, 1.0f}}, held.nodes, held.joints);
    // The kit stands on the joint's place at rest, axis-aligned, and moves as the joint does.
    const glm::mat4& rest = rest_nodes[static_cast<size_t>(joint)];
    const glm::mat4 moved = held.nodes[static_cast<size_t>(joint)] * glm::inverse(rest);
    WorldModel bag;
    bag.model = &kit;
    bag.world = held.world * moved * glm::translate(glm::mat4(1.0f), glm::vec3(rest[3]));
    bag.shadow = false;
    bag.tint = glm::vec3(1.0f); // cloth in the light, unlike dark gunmetal
    kit.pose({}, bag.nodes, bag.joints);
    scene.held_models.push_back(std::move(held));
    scene.held_models.push_back(std::move(bag));
    return true;
}

float HeldMedicKit::add(WorldScene& scene, const FPSPlayer& player, const GltfModel& hands,
                        const GltfModel& kit, const glm::mat4& eye, double now) {
    shown_ = -1.0f;
    const int clip = hands.clip("use");
    if (clip < 0 || player.dead()) return 0.0f;
    const float length = hands.clips[static_cast<size_t>(clip)].duration;
    const float t = static_cast<float>(now - player.medic_kit_used_at());
    if (t < 0.0f || t >= length || !pose(scene, hands, kit, eye, t)) return 0.0f;
    shown_ = t;
    return std::clamp(t / put_away, 0.0f, 1.0f) * std::clamp((length - t) / bring_back, 0.0f, 1.0f);
}

} // namespace th
