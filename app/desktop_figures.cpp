#include "app/desktop_figures.h"

#include "platform/core/scene_object.h"

namespace th {

namespace {

constexpr glm::vec4 hull{0.66f, 0.70f, 0.76f, 1.0f};
constexpr glm::vec4 canopy{0.08f, 0.10f, 0.13f, 1.0f};
constexpr glm::vec4 exhaust{1.0f, 0.55f, 0.25f, 0.9f};

/// A fighter some twelve metres long, nose along its object's forward.
void jet(const SceneObject& o, WorldScene& s) {
    const glm::mat4 m = o.transform().local_to_world();
    s.add_rod(m, {0, 0, -4.2f}, {0, 0, 4.0f}, 0.6f, hull, Surface::metal);
    s.add_ball(m, {0, 0, 4.0f}, 0.6f, hull, Surface::metal, {1.0f, 1.0f, 2.4f});
    s.add_ball(m, {0, 0.45f, 2.3f}, 0.42f, canopy, Surface::metal, {1.0f, 0.75f, 2.2f});
    s.add_box(m, {0, -0.1f, -0.2f}, {10.5f, 0.16f, 2.8f}, hull, Surface::metal);
    s.add_box(m, {0, 1.05f, -3.5f}, {0.16f, 1.9f, 1.5f}, hull, Surface::metal);
    s.add_box(m, {0, 0.2f, -3.6f}, {4.0f, 0.12f, 1.2f}, hull, Surface::metal);
    s.add_glow(glm::vec3(m * glm::vec4(0, 0, -4.5f, 1)), 0.9f, exhaust);
    s.add_shadow(o.transform().position(), 5.5f, 0.3f);
}

constexpr glm::vec4 beacon_gold{1.0f, 0.78f, 0.25f, 1.0f};

/// The tutorial's target marker: a gold chevron pointing down at the enemy, turned to the player.
void beacon(const SceneObject& o, WorldScene& s) {
    const glm::mat4 m = o.transform().local_to_world();
    s.add_rod(m, {-0.35f, 0.4f, 0}, {0, 0, 0}, 0.07f, beacon_gold, Surface::metal);
    s.add_rod(m, {0.35f, 0.4f, 0}, {0, 0, 0}, 0.07f, beacon_gold, Surface::metal);
    s.add_glow(glm::vec3(m * glm::vec4(0, 0.15f, 0, 1)), 0.45f, {1.0f, 0.8f, 0.3f, 0.5f});
}

} // namespace

std::unordered_map<std::string, WorldScene::Figure> game_figures() {
    // Keyed by the class of a component the drawn object carries.
    return {{"air_strike_jet", jet}, {"look_at_player", beacon}};
}

} // namespace th
