#include "scenes/main_menu/menu_backdrop.h"

#include "menus/rotating_characters.h"
#include "platform/app/posed_model.h"
#include "platform/app/scene_lighting.h"
#include "platform/core/log.h"
#include "platform/physics/capsule_collider.h"
#include "scenes/gameplay/arena_data.h"
#include "scenes/gameplay/arenas.h"

#include <glm/glm.hpp>

namespace th {

namespace {

/// A soldier standing at (x, z) on the ground, facing `heading` degrees from +z, playing `clip`.
struct Figure {
    glm::vec2 at;
    float heading;
    const char* clip;
    float offset;
};

// Two talking left of the menu's middle, the rest across the yard, as a squad waits for orders.
constexpr Figure squad[] = {
    {{-3.8f, -20.0f}, 120.0f, "idle", 0.0f},   {{-2.7f, -19.4f}, 235.0f, "idle", 0.7f},
    {{-10.0f, -8.0f}, 150.0f, "reload", 0.0f}, {{8.0f, -6.0f}, 215.0f, "idle", 1.3f},
    {{14.0f, 4.0f}, 250.0f, "aim", 0.4f},      {{-1.0f, 2.0f}, 185.0f, "idle", 2.1f},
};

constexpr glm::vec3 eye{1.0f, 1.55f, -30.0f};
/// Looking a little down, so the ground the soldiers stand on shows between the menu's rows.
constexpr glm::vec3 look_at{1.0f, 0.08f, -18.0f};
/// The soldier the player turns: near, right of the middle of the view, facing the camera.
constexpr glm::vec3 hero_at{4.3f, 0.0f, -23.0f};

SceneObject& soldier(Engine& e, SceneObject& parent, const std::string& name,
                     const std::string& model, glm::vec3 at, float heading, const char* clip,
                     float offset) {
    SceneObject& o = e.create_object(name, &parent);
    o.transform().set_local_position(at);
    o.transform().set_local_euler({0.0f, heading, 0.0f});
    auto& posed = o.add<PosedModel>();
    posed.model = model;
    posed.clip = clip;
    posed.clip_offset = offset;
    return o;
}

} // namespace

SceneObject* build_menu_backdrop(Engine& e, SceneObject& camera) {
    std::string error;
    const std::shared_ptr<const std::vector<Arena>> arenas =
        shared_arenas(arena_data_file(), error);
    if (!arenas || arenas->empty()) {
        log_warning("the main menu has no arena behind it: {}", error);
        return nullptr;
    }
    const Arena& arena = arenas->front();
    SceneLighting& lighting = *build_arena(e, arena).lighting;
    lighting.light = arena.dusk.value_or(arena.light);
    lighting.light.look = arena.name;
    lighting.light.backdrop = true;
    camera.transform().set_position(eye);
    camera.transform().set_rotation(Transform::look_rotation(look_at - eye));

    SceneObject& squad_root = e.create_object("MenuSquad");
    const std::string model = "soldier_" + arena.name;
    int n = 0;
    for (const Figure& f : squad)
        soldier(e, squad_root, "Soldier" + std::to_string(++n), model, {f.at.x, 0.0f, f.at.y},
                f.heading, f.clip, f.offset);
    // The one in front faces the camera; the player turns him by dragging across him.
    const glm::vec3 to_camera = eye - hero_at;
    const float facing = glm::degrees(std::atan2(to_camera.x, to_camera.z));
    SceneObject& hero = soldier(e, squad_root, "Character", model, hero_at, facing, "idle", 0.3f);
    auto& body = hero.add<CapsuleCollider>();
    body.center = {0.0f, 0.9f, 0.0f};
    body.radius = 0.45f;
    body.height = 1.8f;
    hero.add<RotatingCharacters>().Character = &hero;
    return &hero;
}

} // namespace th
