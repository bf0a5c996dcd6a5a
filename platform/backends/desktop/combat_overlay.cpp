/*
 * Rebuilds the list of rectangles and texts on each call by comparing the fight's state with what
 * the previous call saw. Differences in hit points, hit counts and flashes start timed items (the
 * marker, the numbers, the red edges), and the second half lays out whatever has not yet run out.
 * Soldiers are read before the player, because the player's red edges need the list of soldiers
 * who just fired. The rectangles are added from the bottom layer up: tint, edges, marker, scope.
 */
#include "platform/backends/desktop/combat_overlay.h"

#include "platform/animation/renderer.h"
#include "platform/app/camera.h"
#include "platform/core/engine.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_zoom.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

/// Seconds within which a soldier's flash counts as the shot that just hit the player.
constexpr double shooter_window = 0.25;

} // namespace

void CombatOverlay::update(Engine& engine, double now, glm::vec2 size) {
    quads.clear();
    texts.clear();
    scope_radius = 0.0f;
    last_now_ = now;
    Camera* cam = Camera::main();
    if (!cam) {
        // Without a camera the remembered hit points are dropped, so that the next scene is not
        // compared with this one and no damage is made up from the difference.
        soldiers_.clear();
        numbers_.clear();
        player_hp_ = -1.0f;
        return;
    }
    const Transform& view = cam->transform();

    // A tint the camera carries: an object right below it whose renderer has a "_TintColor"
    // covers the whole view in that colour (under everything else drawn here).
    for (const auto& child : cam->object().children())
        if (child->active_in_hierarchy())
            if (const Renderer* r = child->get<Renderer>();
                r && r->enabled() && r->material().has_color("_TintColor"))
                if (const glm::vec4 tint = r->material().color("_TintColor"); tint.a > 0.0f)
                    quads.push_back({{0.0f, 0.0f}, size, tint, 0.0f});

    // The player's own shots that landed: any weapon whose count of hits went up.
    bool landed = false;
    for (WeaponBehavior* w : engine.find_objects_of_type<WeaponBehavior>()) {
        // A weapon met for the first time starts from 0, so its very first hit already counts as a
        // rise.
        int& seen = hits_[w];
        if (w->hits_landed() > seen) landed = true;
        seen = w->hits_landed();
    }
    bool killed = false;

    // Soldiers: hit points lost since the last frame, and their flashes.
    for (auto& [key, s] : soldiers_)
        s.seen = false;
    // Where the soldiers who fired within the last `shooter_window` stand; filled by the loop
    // below and used once the player's hit points are compared.
    std::vector<glm::vec3> shooters;
    for (CharacterDamage* d : engine.find_objects_of_type<CharacterDamage>()) {
        SceneObject& o = d->object();
        Soldier& s = soldiers_[&o];
        // A new soldier, or one at the address of a destroyed one, starts with his current hit
        // points, so he shows no loss in his first frame. The flash time of -1e9 lies far outside
        // the window.
        if (s.object.get() != &o) s = Soldier{ObjectHandle(&o), d->hitPoints, false, -1e9, false};
        s.seen = true;
        const float lost = s.hit_points - d->hitPoints;
        s.hit_points = d->hitPoints;
        // Healing makes `lost` negative and shows nothing.
        if (lost > 0.0f) {
            // The position is copied when the hit is seen, so the number stays where the soldier
            // stood even if he moves on or is removed. The loss is rounded to the nearest whole:
            // 24.6 reads 25.
            numbers_.push_back({o.transform().position() + glm::vec3(0, 1.95f, 0),
                                fmt::format("{}", static_cast<int>(std::lround(lost))), now,
                                d->dead()});
            killed = killed || d->dead();
        }
        const SceneObject* flash = o.find_path("Gun/MuzzleFlash");
        const bool on = flash && flash->active_in_hierarchy();
        // Only the moment the flash comes on is timed. The window then lets a hit on the player
        // noticed some frames later still find its shooter: a flash at 10.0 counts until 10.25.
        if (on && !s.flash) s.flashed_at = now;
        s.flash = on;
        if (now - s.flashed_at < shooter_window) shooters.push_back(o.transform().position());
    }
    std::erase_if(soldiers_, [](const auto& kv) { return !kv.second.seen; });
    if (landed) {
        marker_until_ = now + marker_time;
        // `killed` is set when a soldier who lost hit points in this same frame is now dead; it
        // only colours the marker.
        marker_kill_ = killed;
    }

    // The player hit: redden the edge toward each shooter who just fired.
    if (FPSPlayer* player = engine.find_object_of_type<FPSPlayer>()) {
        // A negative `player_hp_` means there was no earlier reading, so the first frame with a
        // player reddens nothing.
        if (player_hp_ >= 0.0f && player->hitPoints < player_hp_) {
            bool told = false;
            for (const glm::vec3& from : shooters) {
                const glm::vec3 to = from - view.position();
                const float ahead = glm::dot(to, view.forward()), side = glm::dot(to, view.right());
                const float a = std::atan2(side, ahead); // 0 ahead, +pi/2 to the right
                // The view is split into quarters at 45 and 135 degrees (0.785 and 2.356 radians).
                // A shooter 10 to the right and 1 ahead is at about 1.47, which is edge 1, the
                // right. Several shooters can light several edges.
                const int edge = std::abs(a) < 0.785f   ? 0
                                 : std::abs(a) > 2.356f ? 2
                                 : a > 0                ? 1
                                                        : 3;
                edge_at_[edge] = now;
                told = true;
            }
            if (!told) edge_at_ = glm::vec4(static_cast<float>(now));
        }
        player_hp_ = player->hitPoints;
    } else {
        player_hp_ = -1.0f;
    }
    // Strength falls in a straight line over `edge_time`: 0.2 s after a hit it is 0.75. An edge
    // never hit has a time of -1e9 and is clamped to 0.
    for (int i = 0; i < 4; ++i)
        edges_[i] =
            std::clamp(1.0f - static_cast<float>(now - edge_at_[i]) / edge_time, 0.0f, 1.0f);

    // Sizes below are given for a screen 720 pixels high; at 1080 the unit is 1.5.
    const float unit = size.y / 720.0f;
    const glm::vec2 mid = glm::floor(size * 0.5f);
    // The red edges: bands that fade toward the middle.
    for (int i = 0; i < 4; ++i) {
        if (edges_[i] <= 0.0f) continue;
        const int bands = 8;
        // Top and bottom bands take their depth from the height, the side ones from the width: at
        // 1280 × 720 that is about 115 and 205 pixels.
        const float depth = (i % 2 == 0 ? size.y : size.x) * 0.16f;
        for (int b = 0; b < bands; ++b) {
            const float d0 = depth * static_cast<float>(b) / bands,
                        d1 = depth * static_cast<float>(b + 1) / bands;
            // The outermost band of a fresh hit has alpha 0.25, the innermost about 0.03, so the
            // steps blend into a gradient.
            const glm::vec4 c{0.85f, 0.0f, 0.0f,
                              0.5f * edges_[i] * (1.0f - static_cast<float>(b) / bands) / 2.0f};
            OverlayQuad q;
            q.colour = c;
            switch (i) {
            // y grows upward, so the edge for a shooter ahead hangs down from size.y.
            case 0:
                q.min = {0, size.y - d1}, q.max = {size.x, size.y - d0};
                break;
            case 1:
                q.min = {size.x - d1, 0}, q.max = {size.x - d0, size.y};
                break;
            case 2:
                q.min = {0, d0}, q.max = {size.x, d1};
                break;
            default:
                q.min = {d0, 0}, q.max = {d1, size.y};
                break;
            }
            quads.push_back(q);
        }
    }

    // Damage numbers rise and fade over the soldier hit.
    std::erase_if(numbers_, [&](const Number& n) { return now - n.since > number_time; });
    for (const Number& n : numbers_) {
        // Runs from 0 to 1, since older numbers were just removed; it drives both the rise of 0.6
        // units and the fade.
        const float t = static_cast<float>(now - n.since) / number_time;
        const glm::vec3 p = cam->world_to_screen_point(n.at + glm::vec3(0, 0.6f * t, 0));
        // A point behind the camera would still project to somewhere on the screen.
        if (p.z <= 0.0f) continue;
        const glm::vec4 colour =
            n.kill ? glm::vec4(1.0f, 0.3f, 0.2f, 1.0f - t) : glm::vec4(1.0f, 0.9f, 0.35f, 1.0f - t);
        texts.push_back({n.text, glm::vec2(p),
                         static_cast<int>(std::lround((n.kill ? 34.0f : 28.0f) * unit)), colour});
    }

    // The hit marker: four short strokes slanting out from round the crosshair.
    if (marker_until_ > now) {
        const glm::vec4 c = marker_kill_ ? glm::vec4(1.0f, 0.15f, 0.1f, 1.0f) : glm::vec4(1.0f);
        for (int k = 0; k < 4; ++k) {
            // The strokes sit at 45, 135, 225 and 315 degrees. Each is turned by the same angle it
            // is placed at, so its long side points away from the crosshair.
            const float a = 0.785398f + 1.570796f * static_cast<float>(k);
            const glm::vec2 at = mid + glm::vec2(std::cos(a), std::sin(a)) * 15.0f * unit;
            OverlayQuad q;
            q.min = at - glm::vec2(6.0f, 1.2f) * unit;
            q.max = at + glm::vec2(6.0f, 1.2f) * unit;
            q.angle = a;
            q.colour = c;
            quads.push_back(q);
        }
    }

    // The scope, once zoomed in past half way.
    if (const WeaponZoom* zoom = engine.find_object_of_type<WeaponZoom>();
        zoom && zoom->zoom() > 0.5f) {
        scope_centre = mid;
        scope_radius = size.y * 0.46f;
        const float r = scope_radius;
        // Two bars 1.5 units thick, one across and one upright, stop at 98% of the radius so that
        // they stay inside the ring.
        for (const auto& [lo, hi] : {std::pair{glm::vec2(mid.x - r * 0.98f, mid.y - 0.75f * unit),
                                               glm::vec2(mid.x + r * 0.98f, mid.y + 0.75f * unit)},
                                     std::pair{glm::vec2(mid.x - 0.75f * unit, mid.y - r * 0.98f),
                                               glm::vec2(mid.x + 0.75f * unit, mid.y + r * 0.98f)}})
            quads.push_back({lo, hi, {0.02f, 0.02f, 0.02f, 0.85f}, 0.0f});
    }
}

} // namespace th
