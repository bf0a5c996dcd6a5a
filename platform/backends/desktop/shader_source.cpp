#include "platform/backends/desktop/shader_source.h"

#include <stdexcept>

namespace th {

namespace {

constexpr std::string_view ui_vertex = R"(in vec2 a_position;
in vec2 a_uv;
in vec4 a_colour;
in vec4 a_shape;
in float a_radius;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
out vec4 v_shape;
out float v_radius;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    v_shape = a_shape;
    v_radius = a_radius;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Plain rectangles and pictures have shaders of their own: a software driver would otherwise
// look up a texture for every pixel of every panel, and work out rounded corners for every
// letter.
constexpr std::string_view ui_flat_fragment = R"(in vec2 v_uv;
in vec4 v_colour;
in vec4 v_shape;
in float v_radius;
out vec4 frag;
void main() {
    vec4 c = v_colour;
    // Rounded corners: the distance to a rounded box, smoothed over one pixel.
    vec2 q = abs(v_shape.xy) - v_shape.zw + v_radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_radius;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
    frag = c;
}
)";

constexpr std::string_view ui_textured_fragment = R"(in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 frag;
void main() { frag = texture(u_texture, v_uv) * v_colour; }
)";

constexpr std::string_view world_vertex = R"(in vec3 a_position;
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
constexpr std::string_view world_fragment_body = R"(in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
uniform vec4 u_colour;
uniform vec3 u_size;
uniform float u_emissive;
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
#if VARIANT == 4
    float shine = 0.35;
#else
    float shine = 0.0;
#endif
    vec3 lit = shade(base, n, v_world, occlusion, shine, 24.0);
    lit = mix(lit, base * 1.2, u_emissive);
    frag = vec4(finish(lit, v_world), u_colour.a);
}
)";

constexpr std::string_view glow_vertex = R"(in vec3 a_position;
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

constexpr std::string_view glow_fragment = R"(in vec2 v_at;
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
constexpr std::string_view sky_vertex = R"(in vec3 a_position;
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

constexpr std::string_view sky_fragment = R"(in vec3 v_colour;
in vec3 v_direction;
uniform vec3 u_sun_direction;
out vec4 frag;
void main() {
    float s = dot(normalize(v_direction), u_sun_direction);
    float disc = smoothstep(0.9990, 0.9996, s) + 0.35 * smoothstep(0.985, 1.0, s);
    frag = vec4(v_colour + vec3(1.0, 0.9, 0.7) * disc, 1.0);
}
)";

// The light every lit surface shares: the sun (with its shadow map), the sky's and the ground's
// light, the haze, and a tone map that rolls bright colours off instead of clipping them.
// SHADOW_TAPS is the lookups a pixel takes in the sun's map (0: no map; 1: one, its edge softened
// by the comparison's filter; 4: four). It is compiled in rather than a uniform: a software driver
// runs both sides of every branch, so a uniform choice would cost the four lookups everywhere.
constexpr std::string_view light_chunk = R"(uniform vec3 u_eye;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_colour;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_fog_colour;
uniform float u_fog_density;
#if SHADOW_TAPS > 0
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_matrix;
uniform float u_shadow_texel;
#endif

float sun_seen(vec3 world, vec3 n) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    vec4 p = u_shadow_matrix * vec4(world + n * 0.05, 1.0);
    vec3 c = p.xyz / p.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
    return texture(u_shadow_map, c);
#else
    float d = u_shadow_texel * 1.2;
    return 0.25 * (texture(u_shadow_map, c + vec3(-d, -d * 0.4, 0.0)) + texture(u_shadow_map, c + vec3(d, d * 0.4, 0.0)) +
                   texture(u_shadow_map, c + vec3(-d * 0.4, d, 0.0)) + texture(u_shadow_map, c + vec3(d * 0.4, -d, 0.0)));
#endif
#endif
}

// Surface colour `base` with normal `n` at `world`, lit by the sun (as far as it reaches) and the
// hemisphere of sky and ground; `shine` is the strength of the sun's highlight, `hardness` its
// tightness.
vec3 shade(vec3 base, vec3 n, vec3 world, float occlusion, float shine, float hardness) {
    float facing = dot(n, u_sun_direction);
    float sun = max(facing, 0.0) * (facing > 0.0 ? sun_seen(world, n) : 1.0);
    vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
    vec3 lit = base * (ambient * occlusion + u_sun_colour * sun * 0.85);
    if (shine > 0.0) {
        vec3 view = normalize(u_eye - world);
        lit += u_sun_colour * pow(max(dot(reflect(-u_sun_direction, n), view), 0.0), hardness) * shine * sun;
    }
    return lit;
}

vec3 tone(vec3 c) {
    vec3 over = max(c - 0.75, 0.0);
    return min(c, vec3(0.75)) + over / (1.0 + over * 1.4);
}

// The haze over `lit` at `world`, then the tone map.
vec3 finish(vec3 lit, vec3 world) {
    float fog = 1.0 - exp(-length(world - u_eye) * u_fog_density);
    return tone(mix(lit, u_fog_colour, fog));
}
)";

// A model: textured, lit like the world (or shown as its picture is, UNLIT: the sky), its light
// bent by its normal map (RELIEF), moved by its skin's joints (SKINNED) or placed whole.
constexpr std::string_view model_vertex = R"(in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_joints;
in vec4 a_weights;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform vec2 u_uv_scale;
#if SKINNED
uniform mat4 u_joints[64];
#endif
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
#if SKINNED
    mat4 skin = a_weights.x * u_joints[int(a_joints.x)] + a_weights.y * u_joints[int(a_joints.y)] +
                a_weights.z * u_joints[int(a_joints.z)] + a_weights.w * u_joints[int(a_joints.w)];
    mat4 m = u_model * skin;
#else
    mat4 m = u_model;
#endif
    vec4 w = m * vec4(a_position, 1.0);
    v_world = w.xyz;
    // Joints turn and move but do not stretch unevenly: their upper 3x3 turns normals well enough.
    v_normal = mat3(m) * a_normal;
    v_uv = a_uv * u_uv_scale;
    gl_Position = u_view_projection * w;
}
)";

constexpr std::string_view model_fragment_body = R"(in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform sampler2D u_albedo;
uniform vec4 u_colour;
uniform vec3 u_tint;
uniform float u_emissive;
uniform vec3 u_emissive_colour;
uniform float u_shine;
uniform float u_hardness;
uniform float u_lift;
out vec4 frag;
#if RELIEF
uniform sampler2D u_normal_map;
// The surface's normal `n` bent by its normal map, in axes found from how the texture place
// changes across the pixel (no tangents in the mesh): x along u, y up the picture (against v).
vec3 relief(vec3 n) {
    vec3 dp1 = dFdx(v_world);
    vec3 dp2 = dFdy(v_world);
    vec2 duv1 = dFdx(v_uv);
    vec2 duv2 = dFdy(v_uv);
    vec3 across2 = cross(dp2, n);
    vec3 across1 = cross(n, dp1);
    vec3 t = across2 * duv1.x + across1 * duv2.x;
    vec3 b = across2 * duv1.y + across1 * duv2.y;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
    vec3 m = texture(u_normal_map, v_uv).xyz * 2.0 - 1.0;
    return normalize(t * (scale * m.x) - b * (scale * m.y) + n * m.z);
}
#endif
void main() {
    vec3 base = texture(u_albedo, v_uv).rgb * u_colour.rgb * u_tint;
#if UNLIT
    frag = vec4(base, 1.0);
#else
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
#if RELIEF
    n = relief(n);
#endif
    float occlusion = mix(0.72, 1.0, smoothstep(0.0, 0.7, v_world.y + u_lift));
    vec3 lit = shade(base, n, v_world, occlusion, u_shine, u_hardness);
    lit = mix(lit, u_emissive_colour, u_emissive);
    frag = vec4(finish(lit, v_world), u_colour.a);
#endif
}
)";

// The depth of everything that casts a shadow, seen from the sun.
constexpr std::string_view shadow_vertex = R"(in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_joints;
in vec4 a_weights;
uniform mat4 u_model;
uniform mat4 u_view_projection;
#if SKINNED
uniform mat4 u_joints[64];
#endif
void main() {
#if SKINNED
    mat4 skin = a_weights.x * u_joints[int(a_joints.x)] + a_weights.y * u_joints[int(a_joints.y)] +
                a_weights.z * u_joints[int(a_joints.z)] + a_weights.w * u_joints[int(a_joints.w)];
    gl_Position = u_view_projection * (u_model * skin * vec4(a_position, 1.0));
#else
    gl_Position = u_view_projection * (u_model * vec4(a_position, 1.0));
#endif
}
)";

constexpr std::string_view shadow_fragment = R"(out vec4 frag;
void main() { frag = vec4(1.0); }
)";

// Particles and marks, each a square whose corners the backend has already placed in the world
// (facing the camera, stretched along a streak, or lying on a surface), drawn premultiplied so
// that one pass both blends smoke over the world and adds fire to it (alpha 0 adds).
// a_shape 0: a soft puff (smoke, dust, blood); 1: a glow (fire, sparks, tracers, flashes), white
// hot in the middle; 2: a mark on a surface (a bullet hole or a scorch), dark with a soft rim.
constexpr std::string_view particle_vertex = R"(in vec3 a_position;
in vec2 a_corner;
in vec4 a_colour;
in float a_shape;
uniform mat4 u_view_projection;
out vec2 v_at;
out vec4 v_colour;
out vec3 v_world;
out float v_shape;
void main() {
    v_at = a_corner;
    v_colour = a_colour;
    v_world = a_position;
    v_shape = a_shape;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

constexpr std::string_view particle_fragment = R"(in vec2 v_at;
in vec4 v_colour;
in vec3 v_world;
in float v_shape;
uniform vec3 u_eye;
uniform vec3 u_fog_colour;
uniform float u_fog_density;
out vec4 frag;
void main() {
    float r2 = dot(v_at, v_at);
    if (r2 > 1.0) discard;
    float fog = 1.0 - exp(-length(v_world - u_eye) * u_fog_density);
    if (v_shape < 0.5) {
        float a = v_colour.a * (1.0 - smoothstep(0.15, 1.0, r2));
        vec3 c = mix(v_colour.rgb, u_fog_colour, fog);
        frag = vec4(c * a, a);
    } else if (v_shape < 1.5) {
        float glow = exp(-r2 * 4.0) * (1.0 - r2);
        vec3 c = mix(v_colour.rgb, vec3(1.0), exp(-r2 * 24.0));
        frag = vec4(c * glow * v_colour.a * (1.0 - fog), 0.0);
    } else {
        float a = v_colour.a * (1.0 - smoothstep(0.55, 1.0, r2));
        float core = 1.0 - smoothstep(0.0, 0.35, r2);
        vec3 c = v_colour.rgb * (1.0 - 0.7 * core);
        frag = vec4(c * a, a);
    }
}
)";

constexpr int shadow_taps[] = {0, 1, 4};

/// Each surface's shading at each count of shadow lookups, in that order (surface fastest).
std::vector<std::string> world_variants() {
    std::vector<std::string> out;
    for (int taps : shadow_taps)
        for (int surface = 0; surface < ShaderSource::surface_variants; ++surface)
            out.push_back(ShaderSource::lit_variant(taps, "VARIANT " + std::to_string(surface)));
    return out;
}

/// Placed whole and skinned (fastest), flat and with relief, at each count of shadow lookups;
/// then the two unlit.
std::vector<std::string> model_variants() {
    std::vector<std::string> out;
    for (int taps : shadow_taps)
        for (const char* relief : {"RELIEF 0", "RELIEF 1"})
            for (const char* skinned : {"SKINNED 0", "SKINNED 1"})
                out.push_back(
                    ShaderSource::lit_variant(taps, std::string(skinned) + ";UNLIT 0;" + relief));
    for (const char* skinned : {"SKINNED 0", "SKINNED 1"})
        out.push_back(ShaderSource::lit_variant(0, std::string(skinned) + ";UNLIT 1;RELIEF 0"));
    return out;
}

} // namespace

std::string ShaderSource::text(std::string_view body, GlslTarget target, std::string_view defines) {
    std::string out = target == GlslTarget::es ? "#version 300 es\n"
                                                 "precision highp float;\n"
                                                 "precision highp int;\n"
                                                 "precision highp sampler2D;\n"
                                                 "precision highp sampler2DShadow;\n"
                                               : "#version 330 core\n";
    while (!defines.empty()) {
        const size_t end = defines.find(';');
        const std::string_view one = defines.substr(0, end);
        if (!one.empty()) out.append("#define ").append(one).append("\n");
        if (end == std::string_view::npos) break;
        defines.remove_prefix(end + 1);
    }
    out.append(body);
    return out;
}

std::string ShaderSource::lit_variant(int shadow_taps, std::string_view defines) {
    return "SHADOW_TAPS " + std::to_string(shadow_taps) + ";" + std::string(defines);
}

const std::vector<ShaderSource>& ShaderSource::all() {
    // Lit surfaces share the light's functions, put in front of their own.
    static const std::string world_fragment =
        std::string(light_chunk) + std::string(world_fragment_body);
    static const std::string model_fragment =
        std::string(light_chunk) + std::string(model_fragment_body);
    static const std::vector<ShaderSource> sources = {
        {"ui", ui_vertex, ui_flat_fragment},
        {"ui pictures", ui_vertex, ui_textured_fragment},
        {"world", world_vertex, world_fragment, world_variants()},
        {"glow", glow_vertex, glow_fragment},
        {"sky", sky_vertex, sky_fragment},
        {"model", model_vertex, model_fragment, model_variants()},
        {"shadow", shadow_vertex, shadow_fragment, {"SKINNED 0", "SKINNED 1"}},
        {"particles", particle_vertex, particle_fragment},
    };
    return sources;
}

const ShaderSource& ShaderSource::named(std::string_view name) {
    for (const ShaderSource& s : all())
        if (s.name == name) return s;
    throw std::out_of_range("no shader named " + std::string(name));
}

} // namespace th
