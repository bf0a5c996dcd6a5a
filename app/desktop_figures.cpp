#include "app/desktop_figures.h"

#include "level/air_strike_jet.h"
#include "platform/core/scene_object.h"
#include "platform/effects/particle_system.h"

#include <algorithm>
#include <cmath>

namespace th {

namespace {

constexpr glm::vec4 hull{0.66f, 0.70f, 0.76f, 1.0f};
constexpr glm::vec4 canopy{0.08f, 0.10f, 0.13f, 1.0f};
constexpr glm::vec4 exhaust{1.0f, 0.55f, 0.25f, 0.9f};

constexpr glm::vec4 bomb_grey{0.22f, 0.24f, 0.22f, 1.0f};
constexpr glm::vec4 fire{1.0f, 0.55f, 0.18f, 1.0f};
constexpr glm::vec4 smoke{0.46f, 0.44f, 0.41f, 1.0f};
/// Metres of flight between two bombs, seconds a bomb falls, seconds a blast lasts.
constexpr float bomb_spacing = 9.0f;
constexpr float fall_time = 0.7f;
constexpr float blast_time = 1.1f;

Emitter fireball() {
    Emitter e;
    e.shape = Emitter::Shape::glow;
    e.count = 26;
    e.speed_min = 2.0f, e.speed_max = 9.0f;
    e.spread = 1.5f;
    e.life_min = 0.35f, e.life_max = 0.9f;
    e.size_start = 1.4f, e.size_end = 2.6f;
    e.colour_start = {1.0f, 0.62f, 0.22f, 1.0f};
    e.colour_end = {0.7f, 0.18f, 0.05f, 0.0f};
    e.gravity = -3.0f;
    e.drag = 3.0f;
    return e;
}

Emitter debris() {
    Emitter e;
    e.count = 22;
    e.speed_min = 6.0f, e.speed_max = 16.0f;
    e.spread = 0.9f;
    e.life_min = 0.9f, e.life_max = 1.8f;
    e.size_start = 0.12f, e.size_end = 0.08f;
    e.colour_start = {0.16f, 0.14f, 0.12f, 1.0f};
    e.colour_end = {0.2f, 0.18f, 0.15f, 0.0f};
    e.gravity = 14.0f;
    e.drag = 0.3f;
    e.lands = true;
    return e;
}

Emitter dust_ring() {
    Emitter e;
    e.count = 18;
    e.speed_min = 5.0f, e.speed_max = 9.0f;
    e.spread = 1.45f;
    e.life_min = 1.2f, e.life_max = 2.2f;
    e.size_start = 0.8f, e.size_end = 2.8f;
    e.colour_start = smoke * glm::vec4(1.25f, 1.2f, 1.1f, 0.55f);
    e.colour_end = smoke * glm::vec4(1.3f, 1.25f, 1.15f, 0.0f);
    e.drag = 2.2f;
    return e;
}

Emitter smoke_column() {
    Emitter e;
    e.count = 2;
    e.speed_min = 1.5f, e.speed_max = 3.0f;
    e.spread = 0.35f;
    e.life_min = 2.5f, e.life_max = 4.0f;
    e.size_start = 1.0f, e.size_end = 3.6f;
    e.colour_start = {0.18f, 0.17f, 0.16f, 0.7f};
    e.colour_end = {0.42f, 0.41f, 0.40f, 0.0f};
    e.gravity = -0.6f;
    e.drag = 0.4f;
    return e;
}

/// The jet's bombs, from the flight so far: one let go every few metres along its track, falling
/// to the ground a little ahead and to either side, and bursting where it lands: a fireball,
/// debris, a ring of dust, a scorch mark, a column of smoke, and the view shaken by nearness.
void bombs(const air_strike_jet& strike, WorldScene& s) {
    const SceneObject& o = strike.object();
    const float speed = std::max(1.0f, strike.settings.speed);
    const float flown = strike.flown();
    glm::vec3 heading = o.transform().forward();
    heading.y = 0.0f;
    if (glm::length(heading) < 1e-3f) return;
    heading = glm::normalize(heading);
    const glm::vec3 side(heading.z, 0.0f, -heading.x);
    const glm::vec3 at = o.transform().position();
    for (int i = 0;; ++i) {
        const float released = 4.0f + bomb_spacing * static_cast<float>(i);
        if (released > flown || released > strike.settings.distance - 10.0f) break;
        const float since = (flown - released) / speed;
        const glm::vec3 from = at - heading * (flown - released);
        glm::vec3 lands = glm::vec3(from.x, 0.0f, from.z) + heading * (speed * fall_time * 0.35f) +
                          side * (strike.settings.radius * 0.35f * (i % 2 ? 1.0f : -1.0f));
        if (since < fall_time) {
            const float t = since / fall_time;
            const glm::vec3 p =
                glm::mix(from, lands, t) + glm::vec3(0, from.y * (1.0f - t * t) * (1.0f - t), 0);
            // Nose along the heading, tipping down as it falls.
            const glm::vec3 nose = glm::normalize(heading + glm::vec3(0, -1.5f * t, 0));
            const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), nose));
            glm::mat4 m(1.0f);
            m[0] = glm::vec4(right, 0);
            m[1] = glm::vec4(glm::cross(nose, right), 0);
            m[2] = glm::vec4(nose, 0);
            m[3] = glm::vec4(p, 1);
            if (!s.add_model("bomb", m))
                s.add_rod(glm::mat4(1.0f), p + heading * 0.45f, p - heading * 0.45f, 0.14f,
                          bomb_grey, Surface::metal);
            continue;
        }
        const float e = since - fall_time;
        if (e < blast_time) {
            const float fade = 1.0f - e / blast_time;
            s.add_glow(lands + glm::vec3(0, 1.5f + 2.0f * e, 0), 2.5f + 5.0f * std::sqrt(e),
                       fire * glm::vec4(1, 1, 1, fade));
            if (e < 0.25f)
                s.add_glow(lands + glm::vec3(0, 1.0f, 0), 3.0f,
                           {1.0f, 0.95f, 0.8f, 1.0f - e * 4.0f});
        }
        ParticleSystem& fx = s.effects();
        const uint64_t key = (static_cast<uint64_t>(o.id().slot) << 40) ^
                             (static_cast<uint64_t>(o.id().generation) << 8) ^
                             static_cast<uint64_t>(i);
        if (fx.first_time(key)) {
            // The burst: a fireball, debris flung out, a scorch on the ground, and the view
            // shaken the harder the nearer it is.
            fx.emit(fireball(), lands + glm::vec3(0, 0.8f, 0), {0, 1, 0}, s.particle_share);
            fx.emit(debris(), lands + glm::vec3(0, 0.3f, 0), {0, 1, 0}, s.particle_share);
            fx.emit(dust_ring(), lands + glm::vec3(0, 0.2f, 0), {0, 1, 0}, s.particle_share);
            fx.mark(lands + glm::vec3(0, 0.02f, 0), {0, 1, 0}, 3.4f, {0.06f, 0.05f, 0.04f, 0.85f},
                    30.0f);
            const float near = glm::length(s.camera.eye - lands);
            fx.shake(std::clamp(1.2f - near / 40.0f, 0.0f, 1.0f));
        }
        if (e > 0.1f && e < 4.0f && s.frame_seconds() > 0.0f) {
            // A column of smoke that rises, spreads and thins away, fed for a few seconds.
            const float feed = s.frame_seconds() * 6.0f * (1.0f - e / 4.0f);
            if (fx.random() < feed)
                fx.emit(smoke_column(), lands + glm::vec3(0, 1.0f, 0), {0, 1, 0}, s.particle_share);
        }
    }
}

/// The jet's model, nose along its object's forward, or until it is read a fighter of shapes some
/// twelve metres long.
void jet(const SceneObject& o, WorldScene& s) {
    const glm::mat4 m = o.transform().local_to_world();
    if (s.add_model("jet", m)) {
        s.add_glow(glm::vec3(m * glm::vec4(0, 0, -6.5f, 1)), 0.9f, exhaust);
        s.add_shadow(o.transform().position(), 5.5f, 0.3f);
        if (const air_strike_jet* strike = o.get<air_strike_jet>()) bombs(*strike, s);
        return;
    }
    s.add_rod(m, {0, 0, -4.2f}, {0, 0, 4.0f}, 0.6f, hull, Surface::metal);
    s.add_ball(m, {0, 0, 4.0f}, 0.6f, hull, Surface::metal, {1.0f, 1.0f, 2.4f});
    s.add_ball(m, {0, 0.45f, 2.3f}, 0.42f, canopy, Surface::metal, {1.0f, 0.75f, 2.2f});
    s.add_box(m, {0, -0.1f, -0.2f}, {10.5f, 0.16f, 2.8f}, hull, Surface::metal);
    s.add_box(m, {0, 1.05f, -3.5f}, {0.16f, 1.9f, 1.5f}, hull, Surface::metal);
    s.add_box(m, {0, 0.2f, -3.6f}, {4.0f, 0.12f, 1.2f}, hull, Surface::metal);
    s.add_glow(glm::vec3(m * glm::vec4(0, 0, -4.5f, 1)), 0.9f, exhaust);
    s.add_shadow(o.transform().position(), 5.5f, 0.3f);
    if (const air_strike_jet* strike = o.get<air_strike_jet>()) bombs(*strike, s);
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
