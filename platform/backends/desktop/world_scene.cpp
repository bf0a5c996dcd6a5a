/*
 * Turns the live scene into flat lists of shapes, models, glows, sprites and texts, so that
 * drawing needs no game objects. Each `collect` empties the lists, copies the light and the
 * camera, steps the effects by game time and then walks the object tree. The order matters: the
 * camera is copied first because glows, text and soldiers read it during the walk, and soldiers
 * and held weapons are reported to `combat_` before its frame ends. Particles and marks become
 * sprites after that, and the sky comes last because a shake may have moved the eye. Without a
 * camera only the light is filled in.
 */
#include "platform/backends/desktop/world_scene.h"

#include "platform/animation/renderer.h"
#include "platform/app/camera.h"
#include "platform/app/posed_model.h"
#include "platform/app/scene_lighting.h"
#include "platform/backends/desktop/model_library.h"
#include "platform/core/engine.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_zoom.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/text_mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace th {

namespace {

constexpr glm::vec4 flash_colour{1.0f, 0.78f, 0.35f, 1.0f};

// The three vectors become the matrix columns, so each carries both direction and scale. Cubes are
// given full edge lengths and spheres their radius, which means the cube mesh has side 1 and the
// sphere mesh radius 1.
glm::mat4 box_model(const glm::vec3& centre, const glm::vec3& ax, const glm::vec3& ay,
                    const glm::vec3& az) {
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(ax, 0.0f);
    m[1] = glm::vec4(ay, 0.0f);
    m[2] = glm::vec4(az, 0.0f);
    m[3] = glm::vec4(centre, 1.0f);
    return m;
}

/// A unit cylinder stretched from `a` to `b` with `radius`.
glm::mat4 cylinder_model(const glm::vec3& a, const glm::vec3& b, float radius) {
    const glm::vec3 axis = b - a;
    const float length = glm::length(axis);
    // Two points that coincide give no direction to divide by; falling back to straight up keeps
    // NaN out of the matrix, and the rod is simply flat.
    const glm::vec3 y = length > 1e-6f ? axis / length : glm::vec3(0, 1, 0);
    // The helper must not run along `y`, or the cross product below would be zero and could not be
    // normalized. A vertical rod has y.y = 1, so it takes the x axis instead.
    const glm::vec3 helper = std::abs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, y));
    // No normalizing needed: `x` and `y` are perpendicular unit vectors, so their cross product
    // has length 1 too.
    const glm::vec3 z = glm::cross(x, y);
    return box_model((a + b) * 0.5f, x * radius, y * length, z * radius);
}

// `size` travels beside the matrix for boxes, which pass their edge lengths; spheres and cylinders
// leave it at 1.
WorldShape shape(WorldShape::Mesh mesh, const glm::mat4& model, const glm::vec4& colour,
                 Surface surface, glm::vec3 size = glm::vec3(1.0f)) {
    WorldShape s;
    s.mesh = mesh;
    s.model = model;
    s.colour = colour;
    s.surface = surface;
    s.size = size;
    return s;
}

/// The kind of surface a plain box of these world bounds is.
Surface surface_of_box(const WorldBounds& b) {
    const glm::vec3 size = b.max - b.min;
    const float longest = std::max(size.x, size.z);
    const float shortest = std::min(size.x, size.z);
    // The order of the tests decides. A 40 x 1 x 30 slab is also low enough to be a crate, so
    // ground is asked first. A 20 x 4 x 0.5 box is a wall, a 1 x 1 x 1 box a crate, and a 2 x 2.5
    // x 2 box falls through to barrier.
    if (size.y <= 2.0f && shortest >= 20.0f) return Surface::ground;
    if (size.y >= 3.0f && longest >= 15.0f) return Surface::wall;
    if (size.y <= 1.5f) return Surface::crate;
    return Surface::barrier;
}

// Kinds without a colour of their own in the light, such as `plain`, get a fixed blue-grey.
glm::vec4 colour_of(Surface s, const Lighting& light) {
    switch (s) {
    case Surface::ground:
        return light.ground;
    case Surface::wall:
        return light.wall;
    case Surface::crate:
        return light.crate;
    case Surface::barrier:
        return light.barrier;
    default:
        return {0.55f, 0.57f, 0.62f, 1.0f};
    }
}

/// False for an object whose renderer is turned off: it is there but not seen.
bool visible(const SceneObject& o) {
    const Renderer* r = o.get<Renderer>();
    // An object without a renderer counts as visible, so bare colliders are still drawn.
    return !r || r->enabled();
}

/// The renderer's own colour, if the object has one.
bool renderer_colour(const SceneObject& o, glm::vec4& out) {
    const Renderer* r = o.get<Renderer>();
    // On false `out` keeps what the caller put there, so the result has to be tested before the
    // colour is used.
    if (!r || !r->material().has_color("_Color")) return false;
    out = r->material().color("_Color");
    return true;
}

// Matched by exact name alone: renaming the object in a scene stops `walk` from drawing its flash.
bool is_flash(const SceneObject& o) {
    return o.name() == "MuzzleFlash";
}

} // namespace

glm::mat4 WorldCamera::view() const {
    return glm::lookAtLH(eye, eye + forward, up);
}

// The clamp keeps the half angle between 0.5 and 89.5 degrees, so its tangent, which both the
// projection and `add_text` divide by, is neither zero nor unbounded.
float WorldCamera::fov_radians() const {
    return glm::radians(glm::clamp(field_of_view, 1.0f, 179.0f));
}

// Left-handed like `view`, with depth running from -1 to 1 as OpenGL expects by default; the two
// must stay of the same handedness. The clips are parameters so that a caller can use others than
// the camera's own.
glm::mat4 WorldCamera::projection(float aspect, float near, float far) const {
    return glm::perspectiveLH_NO(fov_radians(), aspect, near, far);
}

glm::mat4 WorldCamera::view_projection(float aspect) const {
    return projection(aspect, near_clip, far_clip) * view();
}

void WorldScene::collect(Engine& engine) {
    has_camera = false;
    texts.clear();
    shapes.clear();
    shadows.clear();
    flashes.clear();
    held_shapes.clear();
    held_models.clear();
    models.clear();
    sky.clear();
    sprites.clear();
    marks.clear();
    held_flashes.clear();
    const SceneLighting* lighting = engine.find_object_of_type<SceneLighting>();
    // Read before the camera is looked for, so a scene without one still has its light for the
    // sky.
    light = lighting ? lighting->light : Lighting{};
    Camera* cam = Camera::main();
    if (!cam) return;
    has_camera = true;
    const Transform& t = cam->transform();
    camera.eye = t.position();
    camera.forward = t.forward();
    camera.up = t.up();
    camera.right = t.right();
    camera.field_of_view = cam->field_of_view;
    camera.near_clip = cam->near_clip;
    camera.far_clip = cam->far_clip;

    // A window without area would divide by zero here. The old matrix then stays, but `add_text`
    // makes the same test and does not use it.
    if (screen.x > 0 && screen.y > 0)
        view_projection_ =
            camera.view_projection(static_cast<float>(screen.x) / static_cast<float>(screen.y));
    // Effects run on game time: a paused game holds its smoke still; a new scene starts clean.
    const double now = engine.time();
    // The step is zero on the first call and at most 0.1 s: from 10.0 to 10.016 it is 0.016, while
    // a jump from 10 to 12 gives 0.1, so a long stall does not fling particles far in one step.
    frame_seconds_ = stepped_ && now >= now_ ? static_cast<float>(std::min(now - now_, 0.1)) : 0.0f;
    if (stepped_ && now < now_) effects_.clear();
    stepped_ = true;
    now_ = now;
    effects_.step(frame_seconds_);
    // Set before the walk, since `add_soldier` and `add_held_weapons` both call into `combat_`.
    combat_.share = particle_share;
    SceneObject& cam_object = cam->object();
    // The viewer's own body stays unseen; a camera at the top of a tree has none.
    const SceneObject* viewer_root = cam_object.parent() ? &cam_object.root() : nullptr;
    for (SceneObject* root : engine.roots())
        walk(*root, viewer_root);
    soldiers_.end_frame();
    soldier_models_.end_frame();
    add_held_weapons(cam_object);
    // Closed only now because the player's weapons, reported just above, belong to the same frame
    // as the soldiers found by the walk.
    combat_.end_frame();
    add_effects();
    add_sky();
}

// Goes depth first. An inactive object hides its whole subtree, and a soldier, a posed model or a
// registered figure stands for its whole subtree, so their children are not visited. Flash, text
// and sign only add to what the object draws and let the walk go on.
void WorldScene::walk(SceneObject& o, const SceneObject* viewer_root) {
    if (!o.active_in_hierarchy() || &o == viewer_root) return;
    if (o.get<CharacterDamage>()) {
        add_soldier(o);
        return;
    }
    if (const PosedModel* posed = o.get<PosedModel>()) {
        add_posed(o, *posed);
        return;
    }
    if (is_flash(o)) add_flash(o, 0.3f, flashes);
    if (o.get<TextMesh>()) add_text(o, viewer_root);
    if (library && o.name() == "YardSign") dressing_.place_at(*this, *library, "yard_sign", o);
    if (!figures.empty() && add_figure(o)) return;
    // A renderer that is turned off hides only this object's own colliders; its children are still
    // walked and judged for themselves.
    if (visible(o)) add_colliders(o);
    for (const auto& child : o.children())
        walk(*child, viewer_root);
}

// Projects the text's position to window pixels here, with the camera as it was before any shake,
// and drops the text whole if something stands between it and the eye.
void WorldScene::add_text(const SceneObject& o, const SceneObject* viewer_root) {
    const TextMesh& mesh = *o.get<TextMesh>();
    if (mesh.text.empty() || mesh.colour.a <= 0.0f || screen.x <= 0 || screen.y <= 0) return;
    const glm::vec3 at = o.transform().position();
    const glm::vec3 to_text = at - camera.eye;
    const float distance = glm::length(to_text);
    // Read from the front only: the text faces along its object's forward axis, toward the reader.
    if (distance < camera.near_clip || glm::dot(o.transform().forward(), to_text) > 0.0f) return;
    const glm::vec4 clip = view_projection_ * glm::vec4(at, 1.0f);
    // `clip.w` is the depth along the view direction. Text beside or behind the eye can pass the
    // distance test above yet have a depth near or below zero, which would spoil the division by
    // it.
    if (clip.w <= camera.near_clip) return;
    // The ray stops 0.05 short of the text, so the surface it is mounted on does not hide it.
    for (const RaycastHit& hit :
         Physics::raycast_all(camera.eye, to_text / distance, distance - 0.05f)) {
        // The viewer's own colliders, which the ray may start inside, and the text's own object do
        // not block the view.
        if (hit.root == viewer_root || hit.object == &o) continue;
        return; // behind a wall, a crate or a soldier
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const float half_fov = camera.fov_radians() * 0.5f;
    WorldText t;
    // Maps -1..1 to pixels with y growing upward: the middle of a 1920 x 1080 window is (960,
    // 540).
    t.centre = (ndc * 0.5f + 0.5f) * glm::vec2(screen);
    // Height on screen shrinks with depth: size 0.5 at depth 10 with a 90 degree field of view
    // (tangent of the half angle 1) in a window 1080 high gives 0.5 / 10 * 0.5 * 1080 = 27 pixels.
    t.pixels =
        mesh.character_size / (clip.w * std::tan(half_fov)) * 0.5f * static_cast<float>(screen.y);
    t.text = mesh.text;
    t.colour = mesh.colour;
    texts.push_back(std::move(t));
}

// The object's components are tried in order and the first whose type name is registered in
// `figures` draws it; later ones are not asked. True tells `walk` to leave the children alone.
bool WorldScene::add_figure(const SceneObject& o) {
    for (const auto& c : o.components()) {
        auto it = figures.find(std::string(c->type_name()));
        if (it == figures.end()) continue;
        it->second(o, *this);
        return true;
    }
    return false;
}

// `centre` and `size` are in the space of `frame`. The recorded `size` is the one given here, so a
// scale inside `frame` changes the drawn box but not that number.
void WorldScene::add_box(const glm::mat4& frame, glm::vec3 centre, glm::vec3 size, glm::vec4 colour,
                         Surface surface) {
    shapes.push_back(
        shape(WorldShape::Mesh::cube,
              frame * box_model(centre, {size.x, 0, 0}, {0, size.y, 0}, {0, 0, size.z}), colour,
              surface, size));
}

void WorldScene::add_rod(const glm::mat4& frame, glm::vec3 a, glm::vec3 b, float radius,
                         glm::vec4 colour, Surface surface) {
    shapes.push_back(
        shape(WorldShape::Mesh::cylinder, frame * cylinder_model(a, b, radius), colour, surface));
}

void WorldScene::add_ball(const glm::mat4& frame, glm::vec3 centre, float radius, glm::vec4 colour,
                          Surface surface, glm::vec3 stretch) {
    // The stretch works per axis: radius 0.5 with stretch (1, 2, 1) gives an ellipsoid with half
    // axes 0.5, 1 and 0.5.
    const glm::vec3 r = radius * stretch;
    shapes.push_back(shape(WorldShape::Mesh::sphere,
                           frame * box_model(centre, {r.x, 0, 0}, {0, r.y, 0}, {0, 0, r.z}), colour,
                           surface));
}

// Returns false and adds nothing when there is no library or it has no such model, so a caller can
// draw something else instead.
bool WorldScene::add_model(const std::string& name, const glm::mat4& frame) {
    const GltfModel* model = library ? library->get(name) : nullptr;
    if (!model) return false;
    WorldModel w;
    w.model = model;
    w.world = GltfModel::to_world(frame);
    model->pose({}, w.nodes, w.joints);
    models.push_back(std::move(w));
    return true;
}

// Only x and z of `at` count: the disc lies flat at height 0.03, just above a floor at 0 so that
// the two do not flicker through each other. It is blended rather than added, since adding black
// would darken nothing.
void WorldScene::add_shadow(glm::vec3 at, float radius, float darkness) {
    WorldGlow g;
    g.centre = {at.x, 0.03f, at.z};
    g.axis_u = {radius, 0, 0};
    g.axis_v = {0, 0, radius};
    g.colour = {0, 0, 0, darkness};
    g.additive = false;
    shadows.push_back(g);
}

// Spanned by the camera's right and up vectors so that it faces the viewer; the camera must
// therefore be copied before anything calls this.
void WorldScene::add_glow(glm::vec3 at, float radius, glm::vec4 colour) {
    WorldGlow g;
    g.centre = at;
    g.axis_u = camera.right * radius;
    g.axis_v = camera.up * radius;
    g.colour = colour;
    g.additive = true;
    flashes.push_back(g);
}

// Draws an object from its collision shapes, one entry or more for each enabled box, sphere or
// capsule it carries.
void WorldScene::add_colliders(SceneObject& o) {
    glm::vec4 own_colour(1.0f);
    const bool coloured = renderer_colour(o, own_colour);
    for (const auto& c : o.components()) {
        if (auto* box = dynamic_cast<BoxCollider*>(c.get())) {
            if (!box->enabled()) continue;
            const auto half = box->world_half_axes();
            const glm::vec3 size(2.0f * glm::length(half[0]), 2.0f * glm::length(half[1]),
                                 2.0f * glm::length(half[2]));
            // The dressing may take over the box with something of its own; only when it declines
            // is the plain cube below drawn.
            if (library &&
                dressing_.dress(*this, *library, o, *box,
                                coloured ? std::optional<glm::vec4>(own_colour) : std::nullopt,
                                light.look, now_))
                continue;
            // The kind of surface is guessed from the size only for boxes without a colour of
            // their own; coloured ones stay plain.
            const Surface surface = coloured ? Surface::plain : surface_of_box(box->world_bounds());
            shapes.push_back(shape(
                WorldShape::Mesh::cube,
                box_model(box->world_center(), 2.0f * half[0], 2.0f * half[1], 2.0f * half[2]),
                coloured ? own_colour : colour_of(surface, light), surface, size));
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(c.get())) {
            if (!sphere->enabled()) continue;
            const float r = sphere->world_radius();
            shapes.push_back(
                shape(WorldShape::Mesh::sphere,
                      box_model(sphere->world_center(), {r, 0, 0}, {0, r, 0}, {0, 0, r}),
                      coloured ? own_colour : colour_of(Surface::plain, light), Surface::plain));
        } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c.get())) {
            if (!capsule->enabled()) continue;
            const CapsuleCollider::WorldShape w = capsule->world_shape();
            const glm::vec4 colour = coloured ? own_colour : colour_of(Surface::plain, light);
            const float r = w.radius;
            // A capsule is a cylinder with a ball at each end. When the ends coincide there is no
            // axis to stretch along, and the balls alone make the shape.
            if (glm::length(w.b - w.a) > 1e-5f)
                shapes.push_back(shape(WorldShape::Mesh::cylinder, cylinder_model(w.a, w.b, r),
                                       colour, Surface::plain));
            for (const glm::vec3& end : {w.a, w.b})
                shapes.push_back(shape(WorldShape::Mesh::sphere,
                                       box_model(end, {r, 0, 0}, {0, r, 0}, {0, 0, r}), colour,
                                       Surface::plain));
        }
    }
}

void WorldScene::add_posed(const SceneObject& o, const PosedModel& posed) {
    // `walk` does not go below a posed object, so without its model nothing of it or its children
    // is drawn.
    const GltfModel* model = library ? library->get(posed.model) : nullptr;
    if (!model) return;
    WorldModel w;
    w.model = model;
    w.world = GltfModel::to_world(o.transform().local_to_world());
    plays_.clear();
    const int clip = model->clip(posed.clip);
    // An unknown clip leaves `plays_` empty, and the model is posed without any animation.
    if (clip >= 0) {
        const float length = model->clips[static_cast<size_t>(clip)].duration;
        const float at = static_cast<float>(now_) * posed.clip_speed + posed.clip_offset;
        // Loops the clip on game time: at 12 s with speed 1, offset 0.5 and length 5 it shows 12.5
        // mod 5 = 2.5 s. Times before zero hold the first frame, and a clip without length avoids
        // a remainder by zero.
        plays_.push_back(
            {clip, length > 0.0f ? std::fmod(std::max(at, 0.0f), length) : 0.0f, 1.0f});
    }
    model->pose(plays_, w.nodes, w.joints);
    models.push_back(std::move(w));
    if (posed.shadow) add_shadow(o.transform().position(), 0.55f, 0.5f);
}

void WorldScene::add_sky() {
    // A painted sky needs no sphere model, so the list stays empty.
    if (light.painted_sky) return;
    const GltfModel* model =
        library ? library->get("sky_" + (light.look.empty() ? std::string("yard") : light.look))
                : nullptr;
    if (!model) return;
    // A unit sphere seen from inside, made large round the eye (well within the far clip).
    const float radius = std::min(500.0f, camera.far_clip * 0.5f);
    WorldModel w;
    w.model = model;
    w.world = GltfModel::to_world(
        glm::scale(glm::translate(glm::mat4(1.0f), camera.eye), glm::vec3(radius)));
    std::vector<glm::mat4> joints;
    model->pose({}, w.nodes, joints);
    w.joints = std::move(joints);
    // The sphere encloses the whole scene: casting a shadow it would shut out the sun, and lit by
    // it one side would be dark.
    w.shadow = false;
    w.unlit = true;
    sky.push_back(std::move(w));
}

void WorldScene::add_effects() {
    // The view shakes by its own small wander, never the camera the game aims with.
    const float shake = effects_.shake_amount();
    if (shake > 0.0f) {
        const float t = static_cast<float>(now_) * 31.0f;
        const glm::vec2 jolt = glm::vec2(std::sin(t) + 0.5f * std::sin(t * 2.3f),
                                         std::cos(t * 1.7f) + 0.5f * std::sin(t * 3.1f));
        // Squaring makes the shake die away quickly: the factor is 0.09 at full shake but 0.0225
        // at half. Only the copied eye moves, after texts and held weapons have been placed, and
        // the sprites below already use the moved one.
        camera.eye += (camera.right * jolt.x + camera.up * jolt.y) * (0.09f * shake * shake);
    }
    for (const Particle& p : effects_.particles()) {
        WorldSprite s;
        s.centre = p.position;
        s.colour = p.colour();
        const float r = p.size();
        s.half = glm::vec2(r);
        s.u = camera.right;
        s.v = camera.up;
        s.shape =
            p.shape == Emitter::Shape::glow ? WorldSprite::Shape::glow : WorldSprite::Shape::puff;
        if (p.streak > 0.0f && glm::length(p.velocity) > 1e-3f) {
            // Stretched along its flight, turned about it to face the camera.
            const glm::vec3 along = glm::normalize(p.velocity);
            const glm::vec3 across = glm::cross(along, camera.eye - p.position);
            // A particle flying straight at or away from the eye has no sideways direction; it
            // keeps the round, camera-facing form set above.
            if (glm::length(across) > 1e-5f) {
                s.u = along;
                s.v = glm::normalize(across);
                // The streak trails behind the particle. At speed 20, streak 0.02 and size 0.03
                // the half length is 0.03 + 0.2 = 0.23 and the centre sits 0.2 back, so the front
                // stays 0.03 ahead of the position.
                s.half = glm::vec2(r + glm::length(p.velocity) * p.streak * 0.5f, r);
                s.centre = p.position - p.velocity * (p.streak * 0.5f);
            }
        }
        sprites.push_back(s);
    }
    for (const Mark& m : effects_.marks()) {
        WorldSprite s;
        s.centre = m.position;
        const glm::vec3 helper =
            std::abs(m.normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        // Both axes lie in the marked surface, so the mark is flat on it whatever way the camera
        // looks; the helper is switched for floors and ceilings as in `cylinder_model`.
        s.u = glm::normalize(glm::cross(helper, m.normal));
        s.v = glm::cross(m.normal, s.u);
        s.half = glm::vec2(m.radius);
        // The alpha of the mark's own colour is dropped in favour of its current opacity.
        s.colour = glm::vec4(glm::vec3(m.colour), m.opacity());
        s.shape = WorldSprite::Shape::mark;
        marks.push_back(s);
    }
}

void WorldScene::add_soldier(SceneObject& root) {
    // Reported before the model is looked up, so combat effects do not depend on which way the
    // soldier is drawn.
    combat_.soldier(root, camera.eye);
    const GltfModel* model =
        library ? library->get("soldier_" + (light.look.empty() ? std::string("yard") : light.look))
                : nullptr;
    // Without a model for this look the figure from `soldiers_` stands in, and the shadow and shot
    // below are skipped.
    if (!model) {
        soldiers_.add(*this, root, now_, camera.eye);
        return;
    }
    soldier_models_.add(*this, root, *model, now_, camera.eye);
    const CharacterDamage* damage = root.get<CharacterDamage>();
    const bool dead = damage && damage->dead();
    if (!dead) add_shadow(root.transform().position(), 0.55f, 0.5f);
    SceneObject* gun = root.child("Gun");
    SceneObject* flash = gun ? gun->child("MuzzleFlash") : nullptr;
    // `walk` stops at a soldier, so the flash on its gun has to be picked up here; a dead one
    // shows none.
    if (flash && flash->active_in_hierarchy() && !dead)
        SoldierFigure::add_shot(*this, *flash, now_, camera.eye);
}

void WorldScene::add_held_weapons(SceneObject& camera_object) {
    const WeaponZoom* zoom = camera_object.get_in_children<WeaponZoom>();
    const float zoomed = zoom ? zoom->zoom() : 0.0f;
    // Zoomed in past half way the weapon is out of the view, but its shots still strike.
    const bool shown = zoomed <= 0.5f;
    // The medic kit's models are asked for from the start, so they are there when it is used.
    const GltfModel* hands = library ? library->get("hands_medic") : nullptr;
    const GltfModel* kit = library ? library->get("medic_kit") : nullptr;
    // Stays 0 unless a player is found from the camera upward and both kit models are there; every
    // held weapon model drawn below receives it.
    float away = 0.0f;
    if (const FPSPlayer* player = camera_object.get_in_parents<FPSPlayer>(); player && hands && kit)
        away = medic_kit_.add(*this, *player, *hands, *kit,
                              camera_object.transform().local_to_world(), now_);
    std::vector<WeaponBehavior*> weapons;
    camera_object.get_all_in_children<WeaponBehavior>(weapons);
    for (WeaponBehavior* w : weapons) {
        if (!w->active_and_enabled()) continue;
        const Transform& eye = camera_object.transform();
        glm::vec3 muzzle =
            eye.position() + eye.forward() * 0.7f - eye.up() * 0.12f + eye.right() * 0.12f;
        glm::vec3 port = muzzle - eye.forward() * 0.35f;
        const GltfModel* model =
            shown && library ? library->get(HeldWeaponModel::model_name(*w)) : nullptr;
        if (model) {
            held_models_.add(*this, *w, *model, eye.local_to_world(), zoomed, now_, away);
            // Relies on `add` having appended the weapon last. The reference holds only until
            // `held_models` grows again, so it must not be kept beyond this block.
            const WorldModel& drawn = held_models.back();
            const auto marker = [&](const char* name, glm::vec3& out) {
                const int n = model->node(name);
                // A missing node leaves `out` at its estimate. Column 3 of a node's matrix is its
                // origin, which the model's world matrix then carries into the scene.
                if (n >= 0 && static_cast<size_t>(n) < drawn.nodes.size())
                    out = glm::vec3(drawn.world * drawn.nodes[static_cast<size_t>(n)][3]);
            };
            marker("muzzle", muzzle);
            marker("eject", port);
        } else if (shown) {
            held_.add(*this, *w, now_);
        }
        // Called for hidden weapons too, so shots fired while zoomed in still have their effects.
        combat_.player_weapon(*w, muzzle, port, eye.right());
        if (SceneObject* flash = w->muzzleFlash.get();
            shown && flash && flash->active_in_hierarchy())
            add_flash(*flash, 0.16f, held_flashes);
    }
    held_.end_frame();
    held_models_.end_frame();
}

// Unlike `add_glow` it writes to a list the caller picks, which keeps flashes of held weapons
// apart from those out in the world.
void WorldScene::add_flash(const SceneObject& flash, float radius,
                           std::vector<WorldGlow>& out) const {
    WorldGlow g;
    g.centre = flash.transform().position();
    g.axis_u = camera.right * radius;
    g.axis_v = camera.up * radius;
    g.colour = flash_colour;
    g.additive = true;
    out.push_back(g);
}

} // namespace th
