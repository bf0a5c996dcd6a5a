#include "platform/backends/desktop/world_renderer.h"

#include "platform/backends/desktop/gl_api.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

constexpr float held_near_clip = 0.02f;
constexpr float held_far_clip = 5.0f;

/// The shader variant of a surface.
int variant_of(Surface s) {
    switch (s) {
    case Surface::ground: return 0;
    case Surface::wall:
    case Surface::barrier: return 1;
    case Surface::crate: return 2;
    case Surface::metal: return 4;
    default: return 3;
    }
}

} // namespace

bool WorldRenderer::init(const GlApi& gl, std::string& error) {
    gl_ = &gl;
    const std::initializer_list<std::pair<GLuint, const char*>> slots = {{GlMesh::position_slot, "a_position"},
                                                                         {GlMesh::normal_slot, "a_normal"}};
    const ShaderSource& world = ShaderSource::named("world");
    for (int v = 0; v < variants; ++v)
        if (!shaded_[v].build(gl, world, world.variants[static_cast<size_t>(v)], slots, error)) return false;
    if (!glow_.build(gl, ShaderSource::named("glow"), "", slots, error)) return false;
    if (!sky_.build(gl, ShaderSource::named("sky"), "", slots, error)) return false;
    cube_.upload(gl, MeshData::cube());
    sphere_.upload(gl, MeshData::sphere(10, 16));
    small_sphere_.upload(gl, MeshData::sphere(5, 8));
    cylinder_.upload(gl, MeshData::cylinder(20));
    square_.upload(gl, MeshData::square());
    sky_grid_.upload(gl, MeshData::grid(48, 27));
    return true;
}

void WorldRenderer::draw(const WorldScene& scene, glm::ivec2 size) {
    const GlApi& gl = *gl_;
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    gl.Disable(GL_BLEND);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    const Lighting& light = scene.light;
    const glm::vec3 sun_direction = glm::normalize(light.sun_direction);
    gl.ClearColor(light.horizon.x, light.horizon.y, light.horizon.z, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    WorldCamera camera = scene.camera;
    if (!scene.has_camera) {
        draw_sky(WorldCamera{}, aspect, light);
        gl.Disable(GL_DEPTH_TEST);
        return;
    }

    // The world is left-handed (+z forward), as are these matrices; outward faces wind clockwise
    // on the screen.
    const glm::mat4 view = camera.view();
    const glm::mat4 projection = camera.projection(aspect, camera.near_clip, camera.far_clip);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW);
    draw_shapes(scene.shapes, projection * view, camera.eye, sun_direction, light.fog_density, light);
    gl.Disable(GL_CULL_FACE);
    draw_sky(camera, aspect, light);

    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(-1.0f, -4.0f);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw_glows(scene.shadows, projection * view);
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    draw_glows(scene.flashes, projection * view);

    if (!scene.held_shapes.empty() || !scene.held_flashes.empty()) {
        const glm::mat4 held_projection = camera.projection(aspect, held_near_clip, held_far_clip);
        gl.Disable(GL_BLEND);
        gl.DepthMask(GL_TRUE);
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        gl.Enable(GL_CULL_FACE);
        // The weapon in hand is lit from over the player's shoulder whichever way he faces.
        const glm::vec3 shoulder_light =
            glm::normalize(-0.35f * camera.right + 0.8f * camera.up - 0.5f * camera.forward);
        draw_shapes(scene.held_shapes, held_projection * view, camera.eye, shoulder_light, 0.0f, light);
        gl.Disable(GL_CULL_FACE);
        gl.Enable(GL_BLEND);
        gl.DepthMask(GL_FALSE);
        gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        draw_glows(scene.held_flashes, held_projection * view);
    }
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_DEPTH_TEST);
}

void WorldRenderer::draw_sky(const WorldCamera& camera, float aspect, const Lighting& light) {
    const float half = std::tan(camera.fov_radians() * 0.5f);
    sky_.use();
    sky_.set("u_forward", camera.forward);
    sky_.set("u_right", camera.right);
    sky_.set("u_up", camera.up);
    sky_.set("u_half_extent", glm::vec2(half * aspect, half));
    sky_.set("u_sun_direction", glm::normalize(light.sun_direction));
    sky_.set("u_horizon", light.horizon);
    sky_.set("u_zenith", light.zenith);
    sky_.set("u_sun_colour", light.sun_colour);
    sky_.set("u_clouds", glm::clamp(light.clouds, 0.0f, 1.0f));
    gl_->DepthMask(GL_FALSE);
    sky_grid_.draw();
    gl_->DepthMask(GL_TRUE);
}

void WorldRenderer::draw_shapes(const std::vector<WorldShape>& shapes, const glm::mat4& view_projection,
                                const glm::vec3& eye, const glm::vec3& light_direction, float fog,
                                const Lighting& light) {
    for (GlProgram& p : shaded_) {
        p.use();
        p.set("u_view_projection", view_projection);
        p.set("u_eye", eye);
        p.set("u_sun_direction", light_direction);
        p.set("u_sun_colour", light.sun_colour);
        p.set("u_sky_ambient", light.sky_ambient);
        p.set("u_ground_ambient", light.ground_ambient);
        p.set("u_fog_colour", light.horizon);
        p.set("u_fog_density", fog);
    }
    // Nearest first and the ground last, so the driver skips what lies behind what is drawn.
    order_.resize(shapes.size());
    distances_.resize(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        const glm::mat4& m = shapes[i].model;
        const float unit = shapes[i].mesh == WorldShape::Mesh::sphere ? 1.0f : 0.5f;
        const glm::vec3 half = unit * (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) + glm::abs(glm::vec3(m[2])));
        const glm::vec3 outside = glm::max(glm::abs(eye - glm::vec3(m[3])) - half, glm::vec3(0.0f));
        distances_[i] = shapes[i].surface == Surface::ground ? 1e30f : glm::dot(outside, outside);
        order_[i] = static_cast<uint32_t>(i);
    }
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return distances_[a] < distances_[b]; });
    int in_use = -1;
    for (uint32_t index : order_) {
        const WorldShape& s = shapes[index];
        const int v = variant_of(s.surface);
        GlProgram& p = shaded_[v];
        if (v != in_use) {
            p.use();
            in_use = v;
        }
        p.set("u_model", s.model);
        p.set("u_normal_matrix", glm::mat3(glm::transpose(glm::inverse(s.model))));
        p.set("u_colour", s.colour);
        p.set("u_size", s.size);
        p.set("u_emissive", s.emissive);
        switch (s.mesh) {
        case WorldShape::Mesh::cube: cube_.draw(); break;
        case WorldShape::Mesh::sphere:
            // Hands and joints are a few pixels across: fewer corners do.
            (glm::length(glm::vec3(s.model[0])) < 0.1f ? small_sphere_ : sphere_).draw();
            break;
        case WorldShape::Mesh::cylinder: cylinder_.draw(); break;
        }
    }
}

void WorldRenderer::draw_glows(const std::vector<WorldGlow>& glows, const glm::mat4& view_projection) {
    if (glows.empty()) return;
    glow_.use();
    glow_.set("u_view_projection", view_projection);
    for (const WorldGlow& g : glows) {
        glow_.set("u_centre", g.centre);
        glow_.set("u_axis_u", g.axis_u);
        glow_.set("u_axis_v", g.axis_v);
        glow_.set("u_colour", g.colour);
        glow_.set("u_additive", g.additive ? 1 : 0);
        square_.draw();
    }
}

} // namespace th
