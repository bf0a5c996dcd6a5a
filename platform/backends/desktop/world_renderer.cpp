/*
 * Draws a `WorldScene` through OpenGL: first a depth map seen from the sun, then the solid things
 * nearest first, the sky, and last the blended shadows, marks, sprites and flashes. `init` must
 * succeed before `draw` or `draw_view` is called; the surface and model shaders are built later,
 * when first drawn with. `draw` packs the matrix, eye, light direction, fog and shadow mode into a
 * `Frame` for the world and another for the weapon in hand, and passes them to the `draw_*`
 * helpers. These helpers share the scratch arrays `order_` and `distances_` and rely on the blend,
 * depth and culling state that the caller has set.
 */
#include "platform/backends/desktop/world_renderer.h"

#include "platform/backends/desktop/gl_api.h"
#include "platform/core/log.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace th {

namespace {

// Metres from the eye. The weapon has its own clip range, so it can come within 2 cm of the eye
// without costing the world's projection any depth precision.
constexpr float held_near_clip = 0.02f;
constexpr float held_far_clip = 5.0f;
/// The most joints a skin may have (the shaders' array).
constexpr size_t max_joints = 64;
/// Metres of bounding radius from which a model spans the arena (the ground under everything).
constexpr float spanning_radius = 25.0f;
/// The front share of the depth range kept for the weapon in hand.
constexpr float held_depth_share = 0.04f;

/// Maps a projection's depths (-1 to 1) onto the part of the depth range from `near` to `far`
/// (0 to 1), so two projections can share one depth buffer without crossing.
glm::mat4 depth_squeeze(float near, float far) {
    // Works on clip coordinates: z becomes (far - near) * z + (far + near - 1) * w. For the range
    // 0 to 0.04, a depth of -1 stays -1 and a depth of 1 becomes -0.92, which the depth buffer
    // stores as 0 and 0.04.
    glm::mat4 m(1.0f);
    m[2][2] = far - near;
    m[3][2] = far + near - 1.0f;
    return m;
}

/// Metres from the middle of the sun's shadow map to its edge.
constexpr float shadow_reach = 32.0f;
/// True when a sphere of `radius` about `centre` may lie inside the view of `view_projection`.
bool may_be_seen(const glm::mat4& view_projection, glm::vec3 centre, float radius) {
    // Transposing turns the matrix's rows into columns, and sums and differences of rows give the
    // six planes of the view, their normals pointing inwards.
    const glm::mat4 m = glm::transpose(view_projection);
    const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                 m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const glm::vec4& p : planes) {
        const float len = glm::length(glm::vec3(p));
        // The planes are not normalised, hence the division by `len`; a plane without a direction
        // is skipped. The sphere is rejected only when it lies wholly behind one plane, so one
        // near a corner of the view may pass unseen: the test errs towards drawing.
        if (len > 0.0f && (glm::dot(glm::vec3(p), centre) + p.w) / len < -radius) return false;
    }
    return true;
}

/// The most a model's placing stretches it along any of its axes.
float largest_scale(const WorldModel& m) {
    // The first three columns are the images of the model's axes, so their lengths are its scales:
    // 1, 2 and 0.5 give 2.
    return std::max({glm::length(glm::vec3(m.world[0])), glm::length(glm::vec3(m.world[1])),
                     glm::length(glm::vec3(m.world[2]))});
}

/// Whether model `m` may be seen by `view_projection`.
bool model_seen(const WorldModel& m, const glm::mat4& view_projection) {
    // Without a model or bounds there is nothing to test, so the answer is yes. Callers must check
    // for a null model themselves before drawing it.
    if (!m.model || m.model->bounds_radius <= 0.0f) return true;
    const float scale = largest_scale(m);
    // A skinned figure reaches beyond its rest pose as it moves and falls.
    const float reach = m.joints.empty() ? 1.0f : 1.6f;
    const glm::vec3 centre = glm::vec3(m.world * glm::vec4(m.model->bounds_centre, 1.0f));
    return may_be_seen(view_projection, centre, m.model->bounds_radius * scale * reach);
}

// Binds each attribute name to the slot its mesh class uses. The arrays behind these lists live as
// long as the lists themselves, so the copies handed to `built` stay valid.
const std::initializer_list<std::pair<GLuint, const char*>> shape_slots = {
    {GlMesh::position_slot, "a_position"}, {GlMesh::normal_slot, "a_normal"}};
const std::initializer_list<std::pair<GLuint, const char*>> model_slots = {
    {GlModel::position_slot, "a_position"},
    {GlModel::normal_slot, "a_normal"},
    {GlModel::uv_slot, "a_uv"},
    {GlModel::joints_slot, "a_joints"},
    {GlModel::weights_slot, "a_weights"}};

/// `p` built from variant `variant` of the shader `name` unless it was tried before; a failure
/// is told once, and what it would have drawn is left out.
GlProgram& built(GlProgram& p, const GlApi& gl, std::string_view name, size_t variant,
                 std::initializer_list<std::pair<GLuint, const char*>> slots) {
    // A program that failed counts as tried too, so a broken shader costs one build and one log
    // line, not one per frame.
    if (p.tried()) return p;
    const ShaderSource& source = ShaderSource::named(name);
    std::string error;
    if (!p.build(gl, source, source.variants.at(variant), slots, error))
        log_error("a shader could not be built: {}", error);
    return p;
}

constexpr GLuint sprite_position = 0, sprite_corner = 1, sprite_colour = 2, sprite_shape = 3;
// Floats per sprite vertex: 3 of position, 2 of corner, 4 of colour and 1 of shape. `init` and
// `draw_sprites` both depend on this layout.
constexpr int sprite_floats = 10;

/// The shader variant of a surface.
int variant_of(Surface s) {
    // The result picks a variant of the "world" shader and indexes `lit` in `draw_shapes`, so it
    // must stay below `ShaderSource::surface_variants`.
    switch (s) {
    case Surface::ground:
        return 0;
    case Surface::wall:
    case Surface::barrier:
        return 1;
    case Surface::crate:
        return 2;
    case Surface::metal:
        return 4;
    default:
        return 3;
    }
}

} // namespace

WorldRenderer::Quality WorldRenderer::Quality::of(GraphicsQuality q) {
    // The values are shadow map size, shadow taps, resolution scale, particle share and relief, in
    // that order. A shadow size of 0 turns the map off, and `draw` then paints the scene's round
    // shadows instead.
    switch (q) {
    case GraphicsQuality::low:
        return {0, 1, 0.6f, 0.3f, false};
    case GraphicsQuality::medium:
        return {512, 1, 0.85f, 0.6f, true};
    case GraphicsQuality::high:
        break;
    }
    // High leaves the switch by `break` and ends here, as would a value outside the enumeration.
    return {1024, 4, 1.0f, 1.0f, true};
}

WorldRenderer::Quality WorldRenderer::Quality::behind_menus(const Quality& q) {
    // Each setting is the lower of the player's own and a cap, so this never raises one. High
    // gives a 512 map, 1 tap, a scale of 0.6 and particles at 0.3; low keeps its map size of 0.
    const Quality low = of(GraphicsQuality::low), medium = of(GraphicsQuality::medium);
    return {
        std::min(q.shadow_size, medium.shadow_size), std::min(q.shadow_taps, medium.shadow_taps),
        std::min(q.resolution_scale, low.resolution_scale), std::min(q.particles, low.particles)};
}

WorldRenderer::~WorldRenderer() {
    // `gl_` is null until `init` runs, and then nothing was created. An `init` that failed halfway
    // is covered by the checks below, since a name of 0 was not generated. The GL context must
    // still be current here.
    if (!gl_) return;
    gpu_models_.clear();
    if (white_) gl_->DeleteTextures(1, &white_);
    if (shadow_texture_) gl_->DeleteTextures(1, &shadow_texture_);
    if (shadow_fbo_) gl_->DeleteFramebuffers(1, &shadow_fbo_);
    if (scene_fbo_) gl_->DeleteFramebuffers(1, &scene_fbo_);
    if (scene_colour_) gl_->DeleteRenderbuffers(1, &scene_colour_);
    if (scene_depth_) gl_->DeleteRenderbuffers(1, &scene_depth_);
    if (particle_vbo_) gl_->DeleteBuffers(1, &particle_vbo_);
    if (particle_vao_) gl_->DeleteVertexArrays(1, &particle_vao_);
}

bool WorldRenderer::init(const GlApi& gl, std::string& error) {
    // Only the pointer is kept, so `gl` must outlive the renderer. It is stored before anything
    // can fail, so that the destructor can release what was made up to then.
    gl_ = &gl;
    if (!glow_.build(gl, ShaderSource::named("glow"), "", shape_slots, error)) return false;
    if (!sky_.build(gl, ShaderSource::named("sky"), "", shape_slots, error)) return false;
    // Index 0 is the plain shadow program and index 1 the skinned one; `draw_shadow_map` chooses
    // by `part.skinned`.
    for (int skinned = 0; skinned < 2; ++skinned) {
        const ShaderSource& shadow = ShaderSource::named("shadow");
        if (!shadow_[skinned].build(gl, shadow, shadow.variants[static_cast<size_t>(skinned)],
                                    model_slots, error))
            return false;
    }
    if (!particles_.build(gl, ShaderSource::named("particles"), "",
                          {{sprite_position, "a_position"},
                           {sprite_corner, "a_corner"},
                           {sprite_colour, "a_colour"},
                           {sprite_shape, "a_shape"}},
                          error))
        return false;
    cube_.upload(gl, MeshData::cube());
    sphere_.upload(gl, MeshData::sphere(10, 16));
    small_sphere_.upload(gl, MeshData::sphere(5, 8));
    cylinder_.upload(gl, MeshData::cylinder(20));
    square_.upload(gl, MeshData::square());
    sky_grid_.upload(gl, MeshData::grid(48, 27));

    // A single white texel, bound by `draw_models` for parts that have no texture, so the same
    // shader serves both. All its bytes are equal, so byte order does not matter.
    const uint32_t white = 0xFFFFFFFFu;
    gl.GenTextures(1, &white_);
    gl.BindTexture(GL_TEXTURE_2D, white_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // The default minifying filter wants mipmaps; this texture has none and would count as
    // incomplete without this line.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    gl.GenVertexArrays(1, &particle_vao_);
    gl.BindVertexArray(particle_vao_);
    gl.GenBuffers(1, &particle_vbo_);
    gl.BindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    // 10 floats of 4 bytes make a stride of 40. The attributes below start at floats 0, 3, 5 and
    // 9, which is bytes 0, 12, 20 and 36. The vertex array remembers this, so `draw_sprites` only
    // refills the buffer.
    const GLsizei stride = sprite_floats * sizeof(float);
    const auto attribute = [&](GLuint slot, GLint n, size_t at) {
        gl.EnableVertexAttribArray(slot);
        gl.VertexAttribPointer(slot, n, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(at * sizeof(float)));
    };
    attribute(sprite_position, 3, 0);
    attribute(sprite_corner, 2, 3);
    attribute(sprite_colour, 4, 5);
    attribute(sprite_shape, 1, 9);
    gl.BindVertexArray(0);
    return true;
}

GlProgram& WorldRenderer::surface_program(int shadows, int variant) {
    // The variants lie in blocks, one block per shadow mode, and the same index serves `shaded_`
    // and the shader's own list. The two must keep the same order.
    const size_t index = static_cast<size_t>(shadows * ShaderSource::surface_variants + variant);
    return built(shaded_[index], *gl_, "world", index, shape_slots);
}

GlProgram& WorldRenderer::model_program(int shadows, bool skinned, bool unlit, bool relief) {
    // Lit variants come first, four to a shadow mode: mode 2 with relief and a skin is (2 * 2 + 1)
    // * 2 + 1 = 11. The two unlit ones follow after all of those, and for them shadows and relief
    // make no difference.
    const size_t index = static_cast<size_t>(
        unlit ? shadow_modes * 4 + skinned : (shadows * 2 + (relief ? 1 : 0)) * 2 + skinned);
    return built(model_[index], *gl_, "model", index, model_slots);
}

const GlModel& WorldRenderer::gpu(const GltfModel& model) {
    // The key is the model's address, not its contents: it is uploaded when first drawn, and later
    // changes to it are not noticed. The `GlModel` sits behind a pointer, so the returned
    // reference holds while other models are added.
    auto& slot = gpu_models_[&model];
    if (!slot) {
        slot = std::make_unique<GlModel>();
        slot->upload(*gl_, model);
    }
    return *slot;
}

void WorldRenderer::ensure_shadow_map(int size) {
    const GlApi& gl = *gl_;
    // Does nothing while the size is unchanged. On a new size the same texture name gets new
    // storage, and its old contents are lost.
    if (shadow_texture_size_ == size) return;
    if (!shadow_fbo_) gl.GenFramebuffers(1, &shadow_fbo_);
    if (!shadow_texture_) gl.GenTextures(1, &shadow_texture_);
    gl.BindTexture(GL_TEXTURE_2D, shadow_texture_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                  GL_UNSIGNED_INT, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Reads beyond the map take its edge texels rather than wrapping round to shadows from the
    // opposite side.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compared as it is read: the filter then blends four comparisons into a soft edge.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
    // The framebuffer has depth and no colour, so drawing and reading colour are both turned off;
    // otherwise it may count as incomplete.
    const GLenum none = GL_NONE;
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // `draw_shadow_map` compares this size to learn whether the map still holds a usable picture.
    shadow_texture_size_ = size;
}

// Makes the smaller target that `draw` stretches onto the window. Renderbuffers are enough,
// because the colour is only blitted and no shader samples it.
void WorldRenderer::ensure_scene_target(glm::ivec2 size) {
    const GlApi& gl = *gl_;
    if (scene_size_ == size) return;
    if (!scene_fbo_) gl.GenFramebuffers(1, &scene_fbo_);
    if (!scene_colour_) gl.GenRenderbuffers(1, &scene_colour_);
    if (!scene_depth_) gl.GenRenderbuffers(1, &scene_depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, scene_colour_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    gl.BindRenderbuffer(GL_RENDERBUFFER, scene_depth_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    gl.BindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                               scene_colour_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_depth_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    scene_size_ = size;
}

bool WorldRenderer::draw_shadow_map(const WorldScene& scene) {
    // The result tells `draw` whether there is a map to read, be it drawn now or a frame ago.
    if (quality_.shadow_size <= 0 || !scene.has_camera) return false;
    const GlApi& gl = *gl_;
    // The map is drawn every other frame: a shadow a frame old is not seen, and the software
    // driver spends as much on the map as on the rest of the world. The matrix goes with the map.
    const bool fresh = shadow_texture_size_ == quality_.shadow_size;
    // The counter moves only while the size matches, and even counts reuse the map. A change of
    // size therefore redraws at once, whatever the count.
    if (fresh && (++shadow_frame_ & 1) == 0) return true;
    ensure_shadow_map(quality_.shadow_size);
    // `sun_direction` points towards the sun, since the view below looks along its opposite. It
    // must not be zero, or normalising it has no meaning.
    const glm::vec3 sun = glm::normalize(scene.light.sun_direction);
    // One map fitted round the ground the player looks over, moved in whole texels so its edges
    // do not crawl as he turns.
    glm::vec3 ahead = scene.camera.forward;
    // Only the heading counts. Looking straight up or down leaves almost no heading, and +z stands
    // in, as normalising a zero vector would spoil the matrix.
    ahead.y = 0.0f;
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    // 32 * 0.6 puts the centre 19.2 metres ahead of the eye, so more of the map lies before the
    // player than behind him.
    glm::vec3 centre = scene.camera.eye + ahead * (shadow_reach * 0.6f);
    centre.y = 0.0f;
    // `lookAt` breaks down when its up vector runs along the line of sight, so a sun almost
    // overhead uses z instead.
    const glm::vec3 helper = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The light's view stands at the world's origin, not at the player. Its texel grid is thus
    // fixed to the world, and the rounding below can hold the map's edges to it.
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -sun, helper);
    glm::vec4 c = view * glm::vec4(centre, 1.0f);
    // 64 metres across 1024 texels makes 0.0625 metres each. A `c.x` of 3.10 is 49.6 texels and is
    // rounded down to 49, or 3.0625.
    const float texel = 2.0f * shadow_reach / static_cast<float>(quality_.shadow_size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The light looks down -z, so the centre lies at distance -c.z. The box takes in casters up to
    // 120 metres before and behind it.
    const glm::mat4 projection =
        glm::ortho(c.x - shadow_reach, c.x + shadow_reach, c.y - shadow_reach, c.y + shadow_reach,
                   -c.z - 120.0f, -c.z + 120.0f);
    const glm::mat4 light_view_projection = projection * view;
    // Takes clip coordinates from -1..1 to the 0..1 of texture coordinates and stored depths: half
    // the size, then moved by a half.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadow_matrix_ = bias * light_view_projection;

    gl.BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    gl.Viewport(0, 0, quality_.shadow_size, quality_.shadow_size);
    gl.Enable(GL_DEPTH_TEST);
    // Clearing depth obeys the depth mask, so writing must be on before the clear.
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    // Shapes and models wind their faces in opposite directions; with culling off, both cast their
    // shadows whole.
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths back a little, more on steep faces, so that lit surfaces do not
    // speckle themselves with their own shadow.
    gl.PolygonOffset(2.0f, 4.0f);
    GlProgram& plain = shadow_[0];
    plain.use();
    plain.set("u_view_projection", light_view_projection);
    for (const WorldShape& s : scene.shapes) {
        // The ground casts nothing, and what shines casts no shadow.
        if (s.surface == Surface::ground || s.emissive > 0.5f) continue;
        plain.set("u_model", s.model);
        switch (s.mesh) {
        case WorldShape::Mesh::cube:
            cube_.draw();
            break;
        case WorldShape::Mesh::sphere:
            small_sphere_.draw();
            break;
        case WorldShape::Mesh::cylinder:
            cylinder_.draw();
            break;
        }
    }
    // Culling uses the light's view and not the camera's, because something behind the player can
    // still throw its shadow into sight.
    for (const WorldModel& m : scene.models) {
        if (!m.model || !m.shadow || !model_seen(m, light_view_projection)) continue;
        const GlModel& g = gpu(*m.model);
        for (const GlModel::Part& part : g.parts()) {
            GlProgram& p = shadow_[part.skinned ? 1 : 0];
            p.use();
            p.set("u_view_projection", light_view_projection);
            if (part.skinned) {
                p.set("u_model", m.world);
                // No more joints than the shader's array holds are sent. With none, `joints[0]`
                // would not exist, so the call is left out.
                const GLsizei n = static_cast<GLsizei>(std::min(m.joints.size(), max_joints));
                if (n > 0)
                    gl.UniformMatrix4fv(p.location("u_joints"), n, GL_FALSE,
                                        glm::value_ptr(m.joints[0]));
            } else {
                // A negative node turns into a huge index, fails the bounds check and falls back
                // to the model's own matrix, as does a node that has no matrix.
                const size_t node = static_cast<size_t>(part.node);
                p.set("u_model", node < m.nodes.size() ? m.world * m.nodes[node] : m.world);
            }
            g.draw(part);
        }
    }
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    // The viewport is still the map's size here; `draw` sets its own straight afterwards.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void WorldRenderer::draw(const WorldScene& scene, glm::ivec2 size) {
    const GlApi& gl = *gl_;
    const float aspect =
        size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    // This comes first because it binds another framebuffer and changes the viewport.
    const bool shadows = draw_shadow_map(scene);
    const float scale = std::clamp(quality_.resolution_scale, 0.25f, 1.0f);
    // Adding a half rounds to the nearest pixel, and the target is at least 1 by 1. A 1920 by 1080
    // screen at 0.6 is drawn at 1152 by 648.
    const glm::ivec2 target = glm::max(glm::ivec2(glm::vec2(size) * scale + 0.5f), glm::ivec2(1));
    // Without a camera the function returns before the blit, so that case must draw straight to
    // the window.
    const bool scaled = scene.has_camera && target != size;
    if (scaled) {
        ensure_scene_target(target);
        gl.BindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
    }
    gl.Viewport(0, 0, scaled ? target.x : size.x, scaled ? target.y : size.y);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    const Lighting& light = scene.light;
    const glm::vec3 sun_direction = glm::normalize(light.sun_direction);
    gl.ClearColor(light.horizon.x, light.horizon.y, light.horizon.z, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    WorldCamera camera = scene.camera;
    // With no camera only the sky is painted, seen by a default camera. Depth testing is left off,
    // as at the normal end of the function.
    if (!scene.has_camera) {
        draw_sky(WorldCamera{}, aspect, light);
        gl.Disable(GL_DEPTH_TEST);
        return;
    }
    if (shadows) {
        // Unit 1 is what `set_light` gives to `u_shadow_map`. Unit 0 must be made active again,
        // because `draw_models` binds its colour textures to the active unit.
        gl.ActiveTexture(GL_TEXTURE1);
        gl.BindTexture(GL_TEXTURE_2D, shadow_texture_);
        gl.ActiveTexture(GL_TEXTURE0);
    }

    // The world is left-handed (+z forward), as are these matrices; outward faces wind clockwise
    // on the screen.
    const glm::mat4 view = camera.view();
    const glm::mat4 projection = camera.projection(aspect, camera.near_clip, camera.far_clip);
    // 0 is no shadows, 1 a map read with fewer than four taps, 2 one read with four or more. The
    // number also selects the shader variant.
    const int shadow_mode = !shadows ? 0 : quality_.shadow_taps >= 4 ? 2 : 1;
    // The weapon in hand has a near clip of its own and lies in front of everything: its depths
    // take the front of the depth buffer's range and the world's the rest.
    const glm::mat4 world_depths = depth_squeeze(held_depth_share, 1.0f);
    const glm::mat4 held_depths = depth_squeeze(0.0f, held_depth_share);
    Frame world{world_depths * projection * view, camera.eye, sun_direction, light.fog_density,
                shadow_mode};
    // The weapon in hand is lit from over the player's shoulder whichever way he faces, and
    // casts and takes no shadow of the world's.
    const glm::vec3 shoulder_light =
        glm::normalize(-0.35f * camera.right + 0.8f * camera.up - 0.5f * camera.forward);
    // The same view as the world's, but clipped from 2 cm to 5 metres, with no fog and shadow mode
    // 0.
    Frame held{held_depths * camera.projection(aspect, held_near_clip, held_far_clip) * view,
               camera.eye, shoulder_light, 0.0f, 0};
    const bool holding =
        !scene.held_shapes.empty() || !scene.held_models.empty() || !scene.held_flashes.empty();
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW);
    // The weapon first: the world behind it then fails the depth test before it is shaded.
    if (holding) {
        draw_models(scene.held_models, held, light);
        draw_shapes(scene.held_shapes, held, light);
    }
    draw_models(scene.models, world, light);
    draw_shapes(scene.shapes, world, light);
    gl.Disable(GL_CULL_FACE);
    if (scene.sky.empty()) {
        draw_sky(camera, aspect, light);
    } else {
        // Last, so only what nothing covers is painted; seen from inside, so both faces.
        gl.DepthMask(GL_FALSE);
        draw_models(scene.sky, world, light);
        gl.DepthMask(GL_TRUE);
    }

    gl.Enable(GL_BLEND);
    // Blended things are still tested against the solid world's depth but write none, so they
    // cannot cut holes in one another.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Draws what lies flat on a surface slightly nearer, so that it does not flicker against that
    // surface.
    gl.PolygonOffset(-1.0f, -4.0f);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Round shadows under what moves, where the sun casts none.
    if (!shadows) draw_glows(scene.shadows, world.view_projection);
    // The source colour is added unscaled, so it must already be multiplied by its alpha; with
    // alpha 0 it purely adds light. The target's own alpha is kept.
    gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    draw_sprites(scene.marks, world, light);
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    draw_sprites(scene.sprites, world, light);
    // Purely additive, so the order of the flashes does not matter.
    gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    draw_glows(scene.flashes, world.view_projection);

    if (holding) {
        gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        // The weapon's matrix puts these flashes in the front share of the depth range: in front
        // of the world, yet still hidden by the weapon where it covers them.
        draw_glows(scene.held_flashes, held.view_projection);
    }
    // The next clear needs depth writes on, or the old depths would survive it.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    if (scaled) {
        // Stretches the small picture over the window, smoothing between pixels. Only colour is
        // copied; depth stays behind.
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, scene_fbo_);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.BlitFramebuffer(0, 0, target.x, target.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                           GL_LINEAR);
        // Both bindings return to the window with its full viewport, ready for whatever is drawn
        // over the world.
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Viewport(0, 0, size.x, size.y);
    }
}

void WorldRenderer::draw_view(const std::vector<WorldModel>& models, const WorldCamera& camera,
                              const Lighting& light, GLuint target, glm::ivec2 size) {
    const GlApi& gl = *gl_;
    // Draws models alone into the caller's framebuffer, which needs a depth buffer for them to
    // hide one another. Framebuffer 0 is bound afterwards, but the viewport keeps this picture's
    // size.
    gl.BindFramebuffer(GL_FRAMEBUFFER, target);
    gl.Viewport(0, 0, size.x, size.y);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    // Cleared to transparent, so only the models' own pixels cover what the picture is laid over.
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float aspect =
        size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    // No depth squeeze is needed, as no second projection shares this depth buffer; fog and
    // shadows are off.
    const Frame f{camera.projection(aspect, camera.near_clip, camera.far_clip) * camera.view(),
                  camera.eye, glm::normalize(light.sun_direction), 0.0f, 0};
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    draw_models(models, f, light);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void WorldRenderer::draw_sky(const WorldCamera& camera, float aspect, const Lighting& light) {
    // Half the view's height at distance 1. The field of view is vertical, and the width follows
    // from the aspect: 60 degrees gives 0.577, and 1.026 across at 16:9.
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
    // Depth writes are switched on here whatever they were before, so a caller that wants them off
    // must say so again.
    gl_->DepthMask(GL_TRUE);
}

void WorldRenderer::set_light(GlProgram& p, const Frame& f, const Lighting& light) {
    // Uniforms stay with their program, so one call per program and pass is enough. Each pass
    // still needs its own, since the weapon and the world may use the same program with different
    // frames.
    p.use();
    p.set("u_view_projection", f.view_projection);
    p.set("u_eye", f.eye);
    p.set("u_sun_direction", f.sun);
    p.set("u_sun_colour", light.sun_colour);
    p.set("u_sky_ambient", light.sky_ambient);
    p.set("u_ground_ambient", light.ground_ambient);
    // Fog takes the horizon's colour, so far things fade into the edge of the sky.
    p.set("u_fog_colour", light.horizon);
    p.set("u_fog_density", f.fog);
    // Shadow mode 0 leaves the shadow uniforms unset; the others expect the map on texture unit 1,
    // where `draw` bound it.
    if (f.shadows == 0) return;
    p.set("u_shadow_map", 1);
    p.set("u_shadow_matrix", shadow_matrix_);
    p.set("u_shadow_texel",
          quality_.shadow_size > 0 ? 1.0f / static_cast<float>(quality_.shadow_size) : 0.0f);
}

void WorldRenderer::draw_shapes(const std::vector<WorldShape>& shapes, const Frame& f,
                                const Lighting& light) {
    if (shapes.empty()) return;
    const glm::vec3 eye = f.eye;
    // Nearest first and the ground last, so the driver skips what lies behind what is drawn.
    order_.resize(shapes.size());
    distances_.resize(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        const glm::mat4& m = shapes[i].model;
        // Half the mesh's size before it is placed: 1 for the sphere, 0.5 for the cube and
        // cylinder. Summing the absolute axes then gives the half size of an upright box round the
        // turned shape.
        const float unit = shapes[i].mesh == WorldShape::Mesh::sphere ? 1.0f : 0.5f;
        const glm::vec3 half = unit * (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) +
                                       glm::abs(glm::vec3(m[2])));
        // How far the eye is outside that box along each axis, and 0 where it is within. An eye at
        // 5, a centre at 2 and a half size of 1 leave 2.
        const glm::vec3 outside = glm::max(glm::abs(eye - glm::vec3(m[3])) - half, glm::vec3(0.0f));
        // Squared distances sort the same way and save a root; the ground's huge value puts it
        // last.
        distances_[i] = shapes[i].surface == Surface::ground ? 1e30f : glm::dot(outside, outside);
        order_[i] = static_cast<uint32_t>(i);
    }
    std::sort(order_.begin(), order_.end(),
              [&](uint32_t a, uint32_t b) { return distances_[a] < distances_[b]; });
    // Sorting by distance mixes the surfaces, so a variant may come back several times: `in_use`
    // spares needless program switches and `lit` needless light uniforms.
    int in_use = -1;
    bool lit[ShaderSource::surface_variants] = {};
    for (uint32_t index : order_) {
        const WorldShape& s = shapes[index];
        const int v = variant_of(s.surface);
        GlProgram& p = surface_program(f.shadows, v);
        if (v != in_use) {
            // The light is set once a pass, when the program is first used in it.
            if (!lit[v]) set_light(p, f, light);
            lit[v] = true;
            p.use();
            in_use = v;
        }
        p.set("u_model", s.model);
        // The inverse transpose keeps normals at right angles to faces that are stretched
        // unevenly: a scale of 2 along x halves a normal's x. The matrix must be invertible, so no
        // scale may be 0.
        p.set("u_normal_matrix", glm::mat3(glm::transpose(glm::inverse(s.model))));
        p.set("u_colour", s.colour);
        p.set("u_size", s.size);
        p.set("u_emissive", s.emissive);
        switch (s.mesh) {
        case WorldShape::Mesh::cube:
            cube_.draw();
            break;
        case WorldShape::Mesh::sphere:
            // Hands and joints are a few pixels across: fewer corners do.
            (glm::length(glm::vec3(s.model[0])) < 0.1f ? small_sphere_ : sphere_).draw();
            break;
        case WorldShape::Mesh::cylinder:
            cylinder_.draw();
            break;
        }
    }
}

void WorldRenderer::draw_models(const std::vector<WorldModel>& models, const Frame& f,
                                const Lighting& light) {
    if (models.empty()) return;
    const GlApi& gl = *gl_;
    // A model's faces keep glTF's counter-clockwise winding through its mirroring into our world.
    gl.FrontFace(GL_CCW);
    // Nearest first and what spans the arena (the ground, the sky) last, so the driver skips what
    // lies behind what is drawn.
    order_.resize(models.size());
    distances_.resize(models.size());
    for (size_t i = 0; i < models.size(); ++i) {
        const WorldModel& m = models[i];
        order_[i] = static_cast<uint32_t>(i);
        distances_[i] = 0.0f;
        if (!m.model) continue;
        const float radius = m.model->bounds_radius * largest_scale(m);
        const glm::vec3 centre = glm::vec3(m.world * glm::vec4(m.model->bounds_centre, 1.0f));
        // Distance to the bounding sphere's surface, 0 when the eye is inside it: a centre 10
        // metres away with radius 2 gives 8.
        distances_[i] = radius > spanning_radius
                            ? std::numeric_limits<float>::max()
                            : std::max(glm::length(centre - f.eye) - radius, 0.0f);
    }
    // A stable sort keeps the scene's own order among equal distances, such as several models that
    // all span the arena. With the `GL_LEQUAL` test that order decides which wins at equal depth.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](uint32_t a, uint32_t b) { return distances_[a] < distances_[b]; });
    // Indexed by unlit, relief and skinned. The shadow mode needs no index, since it is the same
    // for the whole pass.
    bool lit[2][2][2] = {};
    for (uint32_t index : order_) {
        const WorldModel& m = models[index];
        // Unlit models are drawn without the visibility test; for the rest it uses this pass's own
        // matrix.
        if (!m.model || (!m.unlit && !model_seen(m, f.view_projection))) continue;
        const GlModel& g = gpu(*m.model);
        for (const GlModel::Part& part : g.parts()) {
            if (m.hidden_node >= 0 && part.node == m.hidden_node) continue;
            // Relief needs the quality setting, a normal map on the part and a lit model;
            // otherwise the plainer variant is used.
            const bool relief = quality_.relief && part.normal_texture && !m.unlit;
            GlProgram& p = model_program(f.shadows, part.skinned, m.unlit, relief);
            // The light is set once a pass, when the program is first used in it.
            bool& ready = lit[m.unlit ? 1 : 0][relief ? 1 : 0][part.skinned ? 1 : 0];
            if (!ready) {
                set_light(p, f, light);
                p.set("u_albedo", 0);
                if (relief) p.set("u_normal_map", 2);
                ready = true;
            }
            p.use();
            if (part.skinned) {
                p.set("u_model", m.world);
                const GLsizei n = static_cast<GLsizei>(std::min(m.joints.size(), max_joints));
                if (n > 0)
                    gl.UniformMatrix4fv(p.location("u_joints"), n, GL_FALSE,
                                        glm::value_ptr(m.joints[0]));
            } else {
                const size_t node = static_cast<size_t>(part.node);
                p.set("u_model", node < m.nodes.size() ? m.world * m.nodes[node] : m.world);
            }
            p.set("u_colour", part.colour);
            p.set("u_tint", m.tint);
            p.set("u_emissive", m.emissive);
            p.set("u_emissive_colour", m.glow);
            // Bare metal shines tight and bright; cloth and paint hardly at all.
            p.set("u_shine", glm::mix(0.06f, 0.5f, part.metallic) * (1.0f - 0.6f * part.roughness));
            // Roughness 1 gives a broad highlight of hardness 8, roughness 0 a tight one of 48.
            // For the shine above, smooth metal gets 0.5 and rough non-metal 0.06 * 0.4 = 0.024.
            p.set("u_hardness", glm::mix(8.0f, 48.0f, 1.0f - part.roughness));
            p.set("u_lift", 0.0f);
            p.set("u_uv_scale", m.uv_scale);
            if (relief) {
                // Unit 2 matches `u_normal_map`. Going back to unit 0 matters, because the colour
                // texture is bound to the active unit just below.
                gl.ActiveTexture(GL_TEXTURE2);
                gl.BindTexture(GL_TEXTURE_2D, part.normal_texture);
                gl.ActiveTexture(GL_TEXTURE0);
            }
            gl.BindTexture(GL_TEXTURE_2D, part.texture ? part.texture : white_);
            g.draw(part);
        }
    }
    // Back to clockwise, which `draw_shapes` relies on when it runs after this.
    gl.FrontFace(GL_CW);
}

void WorldRenderer::draw_glows(const std::vector<WorldGlow>& glows,
                               const glm::mat4& view_projection) {
    // Blending, depth writes and polygon offset are the caller's to set: `draw` uses this same
    // code for dark round shadows and for bright flashes.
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

void WorldRenderer::draw_sprites(const std::vector<WorldSprite>& sprites, const Frame& f,
                                 const Lighting& light) {
    if (sprites.empty()) return;
    const GlApi& gl = *gl_;
    // Farthest first, so nearer smoke lies over farther.
    order_.resize(sprites.size());
    distances_.resize(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        const glm::vec3 d = sprites[i].centre - f.eye;
        distances_[i] = glm::dot(d, d);
        order_[i] = static_cast<uint32_t>(i);
    }
    std::sort(order_.begin(), order_.end(),
              [&](uint32_t a, uint32_t b) { return distances_[a] > distances_[b]; });
    // Keeps the memory from earlier calls. Each sprite takes 6 vertices of 10 floats, 60 in all.
    particle_vertices_.clear();
    particle_vertices_.reserve(sprites.size() * 6 * sprite_floats);
    constexpr glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (uint32_t index : order_) {
        const WorldSprite& s = sprites[index];
        for (const glm::vec2& c : corners) {
            // `u` and `v` are the sprite's axes and `half` its half size: corner (1, -1) with half
            // (0.5, 0.25) lies at centre + 0.5u - 0.25v.
            const glm::vec3 p = s.centre + s.u * (c.x * s.half.x) + s.v * (c.y * s.half.y);
            // The order of these ten values must match the attribute offsets set in `init`.
            particle_vertices_.insert(particle_vertices_.end(),
                                      {p.x, p.y, p.z, c.x, c.y, s.colour.r, s.colour.g, s.colour.b,
                                       s.colour.a, static_cast<float>(s.shape)});
        }
    }
    particles_.use();
    particles_.set("u_view_projection", f.view_projection);
    particles_.set("u_eye", f.eye);
    particles_.set("u_fog_colour", light.horizon);
    particles_.set("u_fog_density", f.fog);
    gl.BindVertexArray(particle_vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    // Gives the buffer fresh storage on each call, so the driver need not wait for an earlier draw
    // that still reads the old contents.
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(particle_vertices_.size() * sizeof(float)),
                  particle_vertices_.data(), GL_STREAM_DRAW);
    // One call draws all the sprites; triangles blend in buffer order, so the farthest-first
    // sorting holds.
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particle_vertices_.size() / sprite_floats));
    gl.BindVertexArray(0);
}

} // namespace th
