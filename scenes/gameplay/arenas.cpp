/*
 * Turns an arena's plain numbers into scene objects: box colliders for ground, walls and cover,
 * empty objects for the places, and one lighting component. Places on the ground are
 * two-dimensional with world z in their y, so each is unpacked as {x, 0, y}. The result points at
 * the objects created and holds no copies of them.
 */
#include "scenes/gameplay/arenas.h"

#include "platform/animation/renderer.h"
#include "platform/app/scene_lighting.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "scenes/gameplay/yard_sign.h"

namespace th {

namespace {

// `centre` is the middle of the box, relative to the parent, and `size` its full extents.
SceneObject& block(Engine& e, SceneObject& parent, std::string name, glm::vec3 centre,
                   glm::vec3 size, std::string surface) {
    SceneObject& o = e.create_object(std::move(name), &parent);
    o.transform().set_local_position(centre);
    BoxCollider& box = o.add<BoxCollider>();
    box.size = size;
    box.surface = std::move(surface);
    return o;
}

/// What a block of cover this high is: the low ones are wooden crates, the others concrete.
const char* cover_surface(const glm::vec3& size) {
    // A height of exactly 1.5 still counts as wood.
    return size.y <= 1.5f ? "wood" : "concrete";
}

} // namespace

BuiltArena build_arena(Engine& e, const Arena& arena) {
    SceneObject& world = e.create_object("World");
    const glm::vec2 half = arena.size * 0.5f;
    const float h = arena.wall_height;
    // One thick and centred at -0.5, so its top lies at height 0. It reaches 5 beyond the arena on
    // each side, under the walls.
    block(e, world, "Ground", {0, -0.5f, 0}, {arena.size.x + 10, 1, arena.size.y + 10},
          arena.sound.ground);
    // Centred half a thickness outside the edge: for a depth of 90 the centre is at 45.5 and the
    // inner face at 45. The extra 2 in length closes the corners.
    block(e, world, "WallNorth", {0, h / 2, half.y + 0.5f}, {arena.size.x + 2, h, 1}, "concrete");
    block(e, world, "WallSouth", {0, h / 2, -half.y - 0.5f}, {arena.size.x + 2, h, 1}, "concrete");
    block(e, world, "WallEast", {half.x + 0.5f, h / 2, 0}, {1, h, arena.size.y + 2}, "concrete");
    block(e, world, "WallWest", {-half.x - 0.5f, h / 2, 0}, {1, h, arena.size.y + 2}, "concrete");
    add_yard_sign(e, world, half.y, h);
    int n = 0;
    for (const ArenaCover& c : arena.cover) {
        // Raised by half its height, so that it stands on the ground.
        SceneObject& o = block(e, world, "Cover" + std::to_string(++n),
                               {c.at.x, c.size.y / 2, c.at.y}, c.size, cover_surface(c.size));
        if (c.colour) o.add<Renderer>().material().set_color("_Color", glm::vec4(*c.colour, 1.0f));
    }

    BuiltArena out;
    SceneObject& holder = e.create_object("SpawnPoints");
    for (const glm::vec2& p : arena.markers) {
        SceneObject& m =
            e.create_object("SpawnPoint" + std::to_string(out.markers.size() + 1), &holder);
        m.transform().set_local_position({p.x, 0, p.y});
        // Facing the middle of the arena.
        if (p != glm::vec2(0.0f))
            m.transform().set_local_rotation(Transform::look_rotation({-p.x, 0, -p.y}));
        out.markers.emplace_back(&m);
    }
    out.tutorial_player = &e.create_object("TutorialPlayerPos");
    out.tutorial_player->transform().set_position(
        {arena.tutorial_player.x, 0, arena.tutorial_player.y});
    out.tutorial_enemy = &e.create_object("TutorialEnemyPos");
    out.tutorial_enemy->transform().set_position(
        {arena.tutorial_enemy.x, 0, arena.tutorial_enemy.y});
    // Points from the enemy to the player: (0, -20) minus (0, 4) is (0, -24), towards -z. If both
    // share a place there is no direction, and the rotation is left alone.
    const glm::vec2 facing = arena.tutorial_player - arena.tutorial_enemy;
    if (facing != glm::vec2(0.0f))
        out.tutorial_enemy->transform().set_rotation(
            Transform::look_rotation({facing.x, 0, facing.y}));

    SceneLighting& lighting = e.create_object("Lighting").add<SceneLighting>();
    lighting.light = arena.light;
    // Must follow the copy above, which would overwrite it.
    lighting.light.look = arena.name;
    out.lighting = &lighting;
    return out;
}

} // namespace th
