/*
 * Draws one frame of the 3D world in layers: solid shapes, the sky behind them, shadows, flashes,
 * then whatever is held in hand on top. The order carries the result, since each layer relies on
 * the depth buffer and blend state the one before it left. One shared routine draws the shapes for
 * both the world and the held passes, with a different projection, light and fog; another draws
 * the soft discs for shadows and flashes. Shaders and meshes are built once and must be ready
 * before the first frame.
 */
#include "platform/backends/desktop/world_renderer.h"

#include "platform/backends/desktop/gl_api.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

// The held pass has its own short depth range, so things a few centimetres from the eye are not
// cut off by the scene camera's near plane. What is held must lie between these two distances to
// be seen.
constexpr float held_near_clip = 0.02f;
constexpr float held_far_clip = 5.0f;

// v_local is the point before the model's scale, which the edge seams need together with u_size.
// Normals go through their own matrix because a stretched model would tilt them if they used
// u_model.
const char* shaded_vertex = R"(#version 330 core
in vec3 a_position;
in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_local;
void main() {
    vec4 w = u_model * vec4(a_position, 1.0);
    v_world = w.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_local = a_position;
    gl_Position = u_view_projection * w;
}
)";

// The shading of every surface, compiled once per kind of surface (VARIANT: 0 ground, 1 masonry,
// 2 crate, 3 plain, 4 metal): a software driver runs every branch of a shader for every pixel, so
// one shader with all the patterns would cost them all everywhere.
const char* shaded_fragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
uniform vec4 u_colour;
uniform vec3 u_size;
uniform float u_emissive;
uniform vec3 u_eye;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_colour;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_fog_colour;
uniform float u_fog_density;
out vec4 frag;

// A value from 0 to 1 that differs from cell to cell (cells are whole units of p). Cheap
// arithmetic: a software driver pays dearly for texture lookups and sines per pixel.
float cell(vec2 p) {
    vec2 c = floor(p);
    return fract((c.x * 0.7548777 + c.y * 0.5698403) * 7.3 + c.x * c.y * 0.0131);
}
// 1 on a line of the given width (metres) at every multiple of `step`, 0 between.
float lines(float x, float step, float width) {
    float d = abs(fract(x / step + 0.5) - 0.5) * step;
    return 1.0 - smoothstep(width * 0.5, width * 0.5 + 0.01, d);
}
// Metres from the two nearest faces of a box, for dark seams along its edges.
float edge_distance() {
    vec3 inside = (0.5 - abs(v_local)) * u_size;
    return min(min(max(inside.x, inside.y), max(inside.y, inside.z)), max(inside.x, inside.z));
}

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 base = u_colour.rgb;
#if VARIANT == 0
    vec2 g = v_world.xz;
    float tile = mod(floor(g.x / 3.0) + floor(g.y / 3.0), 2.0);
    base *= mix(0.93, 1.04, tile) * (0.9 + 0.12 * cell(g / 3.0)) * (0.95 + 0.07 * cell(g * 1.7));
    base *= 1.0 - 0.18 * max(lines(g.x, 3.0, 0.05), lines(g.y, 3.0, 0.05));
    float occlusion = 1.0;
#else
    // Faces near the ground sit in its shade.
    float occlusion = mix(0.72, 1.0, smoothstep(0.0, 0.7, v_world.y));
#endif
#if VARIANT == 1
    float along = abs(n.x) > 0.5 ? v_world.z : v_world.x;
    float row = floor(v_world.y / 0.5);
    float mortar = max(lines(v_world.y, 0.5, 0.035), lines(along + mod(row, 2.0) * 0.6, 1.2, 0.035));
    if (abs(n.y) > 0.5) mortar = 0.0;
    base *= (0.9 + 0.16 * cell(vec2((along + mod(row, 2.0) * 0.6) / 1.2, row))) * (1.0 - 0.28 * mortar);
    base *= 1.0 - 0.45 * (1.0 - smoothstep(0.03, 0.07, edge_distance()));
#elif VARIANT == 2
    float along = abs(n.y) > 0.5 ? v_world.x : v_world.y;
    base *= (0.88 + 0.2 * cell(vec2(along / 0.2, 0.5))) * (1.0 - 0.35 * lines(along, 0.2, 0.018));
    base *= 1.0 - 0.5 * (1.0 - smoothstep(0.05, 0.09, edge_distance()));
#endif
    float sun = max(dot(n, u_sun_direction), 0.0);
    vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
    vec3 lit = base * (ambient * occlusion + u_sun_colour * sun * 0.85);
#if VARIANT == 4
    vec3 view = normalize(u_eye - v_world);
    float shine = pow(max(dot(reflect(-u_sun_direction, n), view), 0.0), 24.0);
    lit += u_sun_colour * shine * 0.35;
#endif
    lit = mix(lit, base * 1.2, u_emissive);
    float fog = 1.0 - exp(-length(v_world - u_eye) * u_fog_density);
    frag = vec4(mix(lit, u_fog_colour, fog), u_colour.a);
}
)";

/// The shader variant of a surface.
int variant_of(Surface s) {
    // The result indexes shaded_ and is compiled in as VARIANT, so these numbers, the #if branches
    // and the count `variants` must change together. A surface not named here is drawn plain.
    switch (s) {
    case Surface::ground: return 0;
    case Surface::wall:
    case Surface::barrier: return 1;
    case Surface::crate: return 2;
    case Surface::metal: return 4;
    default: return 3;
    }
}

// The two axes are the radii of the disc in world space: the point (1, 0) of the mesh lands at
// u_centre + u_axis_u. Axes of unequal length give an ellipse, and the fragment shader still sees
// a unit circle in v_at.
const char* glow_vertex = R"(#version 330 core
in vec3 a_position;
uniform vec3 u_centre;
uniform vec3 u_axis_u;
uniform vec3 u_axis_v;
uniform mat4 u_view_projection;
out vec2 v_at;
void main() {
    v_at = a_position.xy;
    gl_Position = u_view_projection * vec4(u_centre + a_position.x * u_axis_u + a_position.y * u_axis_v, 1.0);
}
)";

// The additive branch multiplies by alpha itself, because its blend function adds the colour
// unweighted. The other branch leaves that to the blending: it is at full strength out to half the
// radius (r2 = 0.25) and fades to nothing at the rim.
const char* glow_fragment = R"(#version 330 core
in vec2 v_at;
uniform vec4 u_colour;
uniform int u_additive;
out vec4 frag;
void main() {
    float r2 = dot(v_at, v_at);
    if (r2 > 1.0) discard;
    if (u_additive == 1) {
        // A white-hot core fading through the flash's colour.
        float glow = exp(-r2 * 4.0) * (1.0 - r2);
        vec3 c = mix(u_colour.rgb, vec3(1.0), exp(-r2 * 30.0));
        frag = vec4(c * glow * u_colour.a, 1.0);
    } else {
        frag = vec4(u_colour.rgb, u_colour.a * (1.0 - smoothstep(0.25, 1.0, r2)));
    }
}
)";

// The sky is worked out at the corners of a grid over the screen and blended between them, except
// for the sun's disc: a gradient from the horizon's haze to the zenith, soft clouds on a plane
// above the yard, and the sun's glow.
const char* sky_vertex = R"(#version 330 core
in vec3 a_position;
uniform vec3 u_forward;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec2 u_half_extent;
uniform vec3 u_sun_direction;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_sun_colour;
uniform float u_clouds;
out vec3 v_colour;
out vec3 v_direction;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec3 dir = normalize(u_forward + a_position.x * u_half_extent.x * u_right + a_position.y * u_half_extent.y * u_up);
    float h = dir.y;
    vec3 c = mix(u_horizon, u_zenith, pow(clamp(h, 0.0, 1.0), 0.55));
    if (h < 0.0) c = mix(u_horizon, vec3(0.52, 0.50, 0.45), clamp(-h * 4.0, 0.0, 1.0));
    if (h > 0.0) {
        vec2 p = dir.xz / (h + 0.08) * 1.6;
        float cloud = noise(p) * 0.5 + noise(p * 2.1 + 3.7) * 0.3 + noise(p * 4.3 + 9.1) * 0.2;
        cloud = smoothstep(1.0 - u_clouds, 1.35 - u_clouds, cloud) * smoothstep(0.0, 0.25, h);
        c = mix(c, mix(vec3(0.97, 0.97, 0.98), u_horizon, 0.25), cloud * 0.75);
    }
    float s = max(dot(dir, u_sun_direction), 0.0);
    c += u_sun_colour * vec3(1.0, 0.9, 0.75) * pow(s, 8.0) * 0.25;
    v_colour = c;
    v_direction = dir;
    // On the far plane: drawn after the world, only where nothing else is.
    gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)";

// The disc is worked out per pixel because its edge is far narrower than a grid cell. The
// direction is normalised again since blending between corners shortens it. The thresholds are
// cosines: full brightness within about 1.6 degrees of the sun, gone by about 2.6, with a faint
// halo out to about 10.
const char* sky_fragment = R"(#version 330 core
in vec3 v_colour;
in vec3 v_direction;
uniform vec3 u_sun_direction;
out vec4 frag;
void main() {
    float s = dot(normalize(v_direction), u_sun_direction);
    float disc = smoothstep(0.9990, 0.9996, s) + 0.35 * smoothstep(0.985, 1.0, s);
    frag = vec4(v_colour + vec3(1.0, 0.9, 0.7) * disc, 1.0);
}
)";

} // namespace

// Keeps a pointer to `gl`, which must outlive the renderer. It stops at the first program that
// fails to build, before any mesh is uploaded, so nothing may be drawn after a false return.
bool WorldRenderer::init(const GlApi& gl, std::string& error) {
    gl_ = &gl;
    // Every program gets the same attribute slots, so any mesh can be drawn with any of them.
    const std::initializer_list<std::pair<GLuint, const char*>> slots = {{GlMesh::position_slot, "a_position"},
                                                                         {GlMesh::normal_slot, "a_normal"}};
    for (int v = 0; v < variants; ++v) {
        // GLSL wants #version ahead of everything else, so the fragment text carries none of its
        // own and the variant's define is slipped in after it.
        const std::string source = "#version 330 core\n#define VARIANT " + std::to_string(v) + "\n" + shaded_fragment;
        if (!shaded_[v].build(gl, "world", shaded_vertex, source.c_str(), slots, error)) return false;
    }
    if (!glow_.build(gl, "glow", glow_vertex, glow_fragment, slots, error)) return false;
    if (!sky_.build(gl, "sky", sky_vertex, sky_fragment, slots, error)) return false;
    cube_.upload(gl, MeshData::cube());
    sphere_.upload(gl, MeshData::sphere(10, 16));
    small_sphere_.upload(gl, MeshData::sphere(5, 8));
    cylinder_.upload(gl, MeshData::cylinder(20));
    square_.upload(gl, MeshData::square());
    // Sky colour is computed at these corners and blended between, so the grid's fineness sets how
    // sharp clouds can look. 48 by 27 gives square cells on a 16:9 screen.
    sky_grid_.upload(gl, MeshData::grid(48, 27));
    return true;
}

// Sets the GL state it needs on entry. On return depth testing is off and depth writes are on, but
// blending differs: left on with additive factors after a full frame, off when there is no camera.
// Whatever draws next must set its own blending.
void WorldRenderer::draw(const WorldScene& scene, glm::ivec2 size) {
    const GlApi& gl = *gl_;
    // A zero height, as with a minimised window, gives 1 instead of a division by zero.
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    gl.Disable(GL_BLEND);
    gl.Enable(GL_DEPTH_TEST);
    // The sky is drawn at depth 1.0, exactly the cleared value, so a strict less-than test would
    // reject all of it.
    gl.DepthFunc(GL_LEQUAL);
    // Clearing obeys the depth mask, so writes must be on before the clear below.
    gl.DepthMask(GL_TRUE);
    const Lighting& light = scene.light;
    const glm::vec3 sun_direction = glm::normalize(light.sun_direction);
    gl.ClearColor(light.horizon.x, light.horizon.y, light.horizon.z, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    WorldCamera camera = scene.camera;
    // Without a camera there is just a sky, seen through a default camera.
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
    // The sky grid and the glow squares have no inside to hide, so they are drawn whichever way
    // they wind.
    gl.Disable(GL_CULL_FACE);
    draw_sky(camera, aspect, light);

    gl.Enable(GL_BLEND);
    // Glows are still hidden by nearer shapes but leave no depth, so overlapping ones blend
    // instead of cutting each other out.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Pulls shadows slightly towards the eye so they win over the surface they lie on instead of
    // flickering against it.
    gl.PolygonOffset(-1.0f, -4.0f);
    // Alpha has its own factors so an opaque target stays opaque: a shadow of alpha 0.4 over 1
    // gives 0.4 + 0.6 = 1, where the colour factors would give 0.16 + 0.6 = 0.76.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw_glows(scene.shadows, projection * view);
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    // Light adds up, and the target's alpha is left as it was. Glows in this list need their
    // `additive` flag set, since the flag picks the shader branch but not the blending.
    gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    draw_glows(scene.flashes, projection * view);

    if (!scene.held_shapes.empty() || !scene.held_flashes.empty()) {
        const glm::mat4 held_projection = camera.projection(aspect, held_near_clip, held_far_clip);
        gl.Disable(GL_BLEND);
        // Writes were turned off for the glows; without this the depth clear that follows would do
        // nothing.
        gl.DepthMask(GL_TRUE);
        // Dropping the world's depth keeps a held weapon from sinking into a wall the player
        // stands against, while its own parts still hide one another. World geometry can no longer
        // be depth tested after this point.
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        gl.Enable(GL_CULL_FACE);
        // The weapon in hand is lit from over the player's shoulder whichever way he faces.
        const glm::vec3 shoulder_light =
            glm::normalize(-0.35f * camera.right + 0.8f * camera.up - 0.5f * camera.forward);
        // Zero fog density makes the fog term 1 - exp(0) = 0, so held things keep their full
        // colour.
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

// Needs no view matrix: each corner's direction is built from the camera's axes. With a 90 degree
// field of view `half` is 1, so at 16:9 the directions spread 1.78 to the sides and 1 up and down.
// Depth writes are on again when it returns, whatever they were before.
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
    // The cloud noise stays within 0 to 1 and the shader's threshold starts at 1 - u_clouds, so 0
    // gives a clear sky and 1 a nearly full cover.
    sky_.set("u_clouds", glm::clamp(light.clouds, 0.0f, 1.0f));
    gl_->DepthMask(GL_FALSE);
    sky_grid_.draw();
    gl_->DepthMask(GL_TRUE);
}

// The light's direction comes apart from `light`, whose own sun_direction is not read here, so the
// held pass can be lit from elsewhere with the same colours.
void WorldRenderer::draw_shapes(const std::vector<WorldShape>& shapes, const glm::mat4& view_projection,
                                const glm::vec3& eye, const glm::vec3& light_direction, float fog,
                                const Lighting& light) {
    // Uniforms belong to a program, so the values shared by all shapes are set on each variant,
    // once per call.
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
    // Both arrays are members so their memory is reused from one call to the next; they hold
    // nothing of value between calls.
    distances_.resize(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        const glm::mat4& m = shapes[i].model;
        // The sphere mesh is taken to have radius 1, the cube and cylinder to reach 0.5 from their
        // centre.
        const float unit = shapes[i].mesh == WorldShape::Mesh::sphere ? 1.0f : 0.5f;
        // Half the size of the world-aligned box around the turned and scaled shape. A cube scaled
        // to 4 by 2 by 2 gives (2, 1, 1).
        const glm::vec3 half = unit * (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) + glm::abs(glm::vec3(m[2])));
        // The gap from the eye to that box on each axis, zero where the eye is within its span.
        // With that cube centred 5 metres away along x the gap is (3, 0, 0), a squared distance of
        // 9.
        const glm::vec3 outside = glm::max(glm::abs(eye - glm::vec3(m[3])) - half, glm::vec3(0.0f));
        // Ground would otherwise sort near the front, as the eye stands right over it. Squared
        // distances order the same as real ones and save a root.
        distances_[i] = shapes[i].surface == Surface::ground ? 1e30f : glm::dot(outside, outside);
        order_[i] = static_cast<uint32_t>(i);
    }
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return distances_[a] < distances_[b]; });
    // No variant has this number, so the first shape binds its program; the loop above left the
    // last variant bound.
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
        // The inverse transpose keeps normals at right angles to stretched faces: a scale of 4
        // along x shrinks a normal's x to a quarter. A model scaled to zero on an axis has no
        // inverse, so shapes need some thickness.
        p.set("u_normal_matrix", glm::mat3(glm::transpose(glm::inverse(s.model))));
        p.set("u_colour", s.colour);
        // Turns local positions into metres for the edge seams: at local x 0.45 on a side of 2,
        // the face is (0.5 - 0.45) * 2 = 0.1 away. It has to match the model's scale or the seams
        // change width.
        p.set("u_size", s.size);
        // At 1 the surface shows its own colour slightly brightened, whatever the light; fog still
        // covers it.
        p.set("u_emissive", s.emissive);
        switch (s.mesh) {
        case WorldShape::Mesh::cube: cube_.draw(); break;
        // The length of the model's first column is the sphere's radius in metres, so the coarse
        // mesh serves those under 10 centimetres.
        case WorldShape::Mesh::sphere:
            // Hands and joints are a few pixels across: fewer corners do.
            (glm::length(glm::vec3(s.model[0])) < 0.1f ? small_sphere_ : sphere_).draw();
            break;
        case WorldShape::Mesh::cylinder: cylinder_.draw(); break;
        }
    }
}

// Draws in the order given, unsorted, and leaves blending, depth writes and offset to the caller,
// which sets them to suit the whole list.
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
