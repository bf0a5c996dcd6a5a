/*
 * Builds the weapon in the hands from cubes and cylinders pushed into the scene's held shapes. No
 * event announces a shot or a reload: add compares the weapon's shot count and reload flag with
 * those kept from its previous call and turns a change into a start time. The time since then
 * shapes one pose that multiplies each part, so the figure moves as a whole. end_frame belongs
 * after the frame's calls to add, because it drops entries they did not mark.
 */
#include "platform/backends/desktop/held_weapon_figure.h"

#include "platform/backends/desktop/world_scene.h"
#include "platform/core/scene_object.h"
#include "platform/kit/weapon_behavior.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace th {

namespace {

constexpr glm::vec4 steel{0.33f, 0.34f, 0.37f, 1.0f};
constexpr glm::vec4 dark{0.20f, 0.21f, 0.23f, 1.0f};
constexpr glm::vec4 black{0.06f, 0.07f, 0.08f, 1.0f};
constexpr glm::vec4 skin{0.80f, 0.62f, 0.48f, 1.0f};
constexpr glm::vec4 sleeve{0.30f, 0.34f, 0.22f, 1.0f};
constexpr float pi = 3.14159265f;

/// Furniture colours; each weapon takes one by its name, so two of one kind still differ.
constexpr glm::vec4 furniture[] = {{0.17f, 0.12f, 0.08f, 1.0f}, {0.42f, 0.27f, 0.14f, 1.0f},
                                   {0.55f, 0.48f, 0.33f, 1.0f}, {0.25f, 0.29f, 0.18f, 1.0f},
                                   {0.12f, 0.12f, 0.13f, 1.0f}, {0.36f, 0.38f, 0.40f, 1.0f}};

// The columns are the scaled axes and then the centre, so (0.5, 0, 0) lands half of size.x from
// the centre.
glm::mat4 box_at(glm::vec3 centre, glm::vec3 size) {
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(size.x, 0, 0, 0);
    m[1] = glm::vec4(0, size.y, 0, 0);
    m[2] = glm::vec4(0, 0, size.z, 0);
    m[3] = glm::vec4(centre, 1);
    return m;
}

} // namespace

HeldWeaponFigure::Kind HeldWeaponFigure::kind_of(const WeaponBehavior& w) {
    // By what the weapon is, not by its upgrades: a bigger magazine or a deeper zoom bought in the
    // shop never turns it into another weapon in the hands (nor away from its shop card's).
    return weapon_family(w.range, w.spreadDegrees, w.base_zoom_field_of_view(), w.base_magazine(),
                         w.fireRate);
}

// A weapon left out of add for one frame loses its entry, so on its return it counts as newly
// shown and is raised again.
void HeldWeaponFigure::end_frame() {
    for (auto it = motions_.begin(); it != motions_.end();) {
        if (!it->second.seen || !it->second.weapon) {
            it = motions_.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

void HeldWeaponFigure::add(WorldScene& scene, WeaponBehavior& w, double now) {
    Motion& m = motions_[&w];
    // The map is keyed by address, which a new weapon may take over from a destroyed one, so the
    // handle decides whether the entry is still this object's. Starting from the current shot
    // count keeps earlier shots from kicking. Because reloading starts false, a weapon first shown
    // in mid-reload plays the movement from its beginning.
    if (m.weapon.get() != &w.object())
        m = Motion{ObjectHandle(&w.object()), w.shots_fired(), -1e9, false, -1e9, now, false};
    m.seen = true;
    // Three shots between two calls give one kick, and a count that has fallen is simply taken
    // over below.
    if (w.shots_fired() > m.shots) m.shot_at = now;
    m.shots = w.shots_fired();
    if (w.reloading() && !m.reloading) m.reload_at = now;
    m.reloading = w.reloading();

    // Held a little lower and turned in toward the crosshair, so its side shows.
    glm::mat4 pose =
        glm::rotate(glm::translate(w.transform().local_to_world(), {0.02f, -0.03f, 0.04f}),
                    glm::radians(-7.0f), glm::vec3(0, 1, 0));
    // Drawn: it comes up from below over its ready time.
    const float raise =
        std::clamp(static_cast<float>(now - m.shown_at) / std::max(0.05f, w.readyTime), 0.0f, 1.0f);
    // Squaring makes the rise quick at first and gentle at the end: at half the ready time low is
    // 0.25, leaving the weapon 0.0625 down and tipped by 8.75 degrees.
    const float low = (1.0f - raise) * (1.0f - raise);
    pose = glm::rotate(glm::translate(pose, {0, -0.25f * low, 0}), glm::radians(35.0f * low),
                       glm::vec3(1, 0, 0));
    // A reload tips it down and turns it, the magazine dropping out and going back in.
    float mag_out = 0.0f;
    if (m.reloading) {
        const float p = std::clamp(
            static_cast<float>(now - m.reload_at) / std::max(0.1f, w.reloadTime), 0.0f, 1.0f);
        // Zero at both ends and one in the middle, so the pose is left and regained without a
        // jump. If the reload outlasts reloadTime, p stays at 1 and the weapon waits level.
        const float dip = std::sin(pi * p);
        pose =
            glm::rotate(glm::rotate(glm::translate(pose, {0.02f * dip, -0.08f * dip, -0.03f * dip}),
                                    glm::radians(28.0f * dip), glm::vec3(1, 0, 0)),
                        glm::radians(-30.0f * dip), glm::vec3(0, 0, 1));
        // The magazine moves only between 15 and 85 percent of the reload; at p = 0.325 the
        // clamped value is 0.25 and mag_out about 0.71.
        mag_out = std::sin(pi * std::clamp((p - 0.15f) / 0.7f, 0.0f, 1.0f));
    }
    // Every shot kicks it back and up, heavier shots harder, settling within a tenth of a second.
    const float since = static_cast<float>(now - m.shot_at);
    // Damage 40 gives a factor of 1, with about 0.11 of the kick left after 0.1 seconds; damage 20
    // is lifted to 0.6 and damage 100 held at 2. A negative since would make the exponential grow,
    // so it gives no kick.
    const float kick =
        since >= 0.0f ? std::exp(-since / 0.045f) * std::clamp(w.damage / 40.0f, 0.6f, 2.0f) : 0.0f;
    if (kick > 0.01f)
        pose = glm::rotate(glm::translate(pose, {0, 0.004f * kick, -0.04f * kick}),
                           glm::radians(-5.0f * kick), glm::vec3(1, 0, 0));

    // The colour follows the object's name alone, so weapons of the same name match, and two
    // different names can still share a colour.
    const glm::vec4 wood =
        furniture[std::hash<std::string>{}(w.object().name()) % std::size(furniture)];
    const auto part = [&](glm::vec3 centre, glm::vec3 size, glm::vec4 colour,
                          Surface s = Surface::metal) {
        WorldShape shape;
        shape.mesh = WorldShape::Mesh::cube;
        shape.model = pose * box_at(centre, size);
        shape.colour = colour;
        shape.surface = s;
        shape.size = size;
        scene.held_shapes.push_back(shape);
    };
    const auto tube = [&](glm::vec3 a, glm::vec3 b, float radius, glm::vec4 colour,
                          Surface s = Surface::metal) {
        const glm::vec3 axis = b - a;
        const float len = glm::length(axis);
        const glm::vec3 y = len > 1e-6f ? axis / len : glm::vec3(0, 1, 0);
        // The helper must not be parallel to the tube, or the cross product would be zero and
        // normalising it would give no direction. A tube close to upright therefore takes the x
        // axis instead.
        const glm::vec3 helper = std::abs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 x = glm::normalize(glm::cross(helper, y)), z = glm::cross(x, y);
        glm::mat4 mm(1.0f);
        mm[0] = glm::vec4(x * radius, 0);
        mm[1] = glm::vec4(y * len, 0);
        mm[2] = glm::vec4(z * radius, 0);
        mm[3] = glm::vec4((a + b) * 0.5f, 1);
        WorldShape shape;
        shape.mesh = WorldShape::Mesh::cylinder;
        shape.model = pose * mm;
        shape.colour = colour;
        shape.surface = s;
        scene.held_shapes.push_back(shape);
    };
    // Added to the magazine's centre in the cases below; the shotgun has no such part, so its
    // reload only tips the weapon.
    const glm::vec3 mag_drop{0, -0.12f * mag_out, -0.02f * mag_out};
    switch (kind_of(w)) {
    // Barrels run toward larger z. At rest the magazine spans y from -0.145 to -0.095 inside a
    // grip that ends at -0.135, so only its lowest 0.01 shows until mag_drop pulls it out.
    case Kind::pistol:
        part({0, 0, 0.38f}, {0.036f, 0.04f, 0.22f}, steel);
        part({0, -0.03f, 0.37f}, {0.034f, 0.024f, 0.19f}, dark);
        part({0, 0.024f, 0.28f}, {0.03f, 0.01f, 0.012f}, black);
        part({0, 0.024f, 0.475f}, {0.006f, 0.012f, 0.01f}, black);
        part({0, -0.085f, 0.3f}, {0.032f, 0.1f, 0.05f}, wood);
        part(glm::vec3(0, -0.12f, 0.3f) + mag_drop, {0.026f, 0.05f, 0.04f}, black);
        part({0.005f, -0.09f, 0.29f}, {0.05f, 0.08f, 0.08f}, skin, Surface::skin);
        tube({0.1f, -0.4f, 0.08f}, {0.005f, -0.11f, 0.28f}, 0.042f, sleeve, Surface::cloth);
        break;
    case Kind::shotgun:
        tube({0, 0.005f, 0.0f}, {0, 0.005f, 0.62f}, 0.02f, dark);
        tube({0, -0.035f, 0.1f}, {0, -0.035f, 0.55f}, 0.018f, dark);
        part({0, -0.035f, 0.36f}, {0.05f, 0.05f, 0.16f}, wood);
        part({0, -0.01f, -0.08f}, {0.05f, 0.07f, 0.16f}, steel);
        part({0, -0.05f, -0.24f}, {0.045f, 0.1f, 0.2f}, wood);
        part({0.005f, -0.08f, -0.04f}, {0.05f, 0.08f, 0.08f}, skin, Surface::skin);
        tube({0.11f, -0.4f, -0.2f}, {0.005f, -0.09f, -0.05f}, 0.042f, sleeve, Surface::cloth);
        break;
    // The small dark box spans y from 0.03 to 0.06, bridging the gap between the body's top at
    // 0.0325 and the scope tube's underside at 0.049.
    case Kind::sniper:
        part({0, 0, 0.15f}, {0.045f, 0.065f, 0.6f}, steel);
        part({0, -0.03f, -0.2f}, {0.045f, 0.1f, 0.22f}, wood);
        tube({0, 0.01f, 0.44f}, {0, 0.01f, 0.7f}, 0.011f, dark);
        tube({0, 0.075f, -0.02f}, {0, 0.075f, 0.3f}, 0.026f, black);
        tube({0, 0.075f, 0.28f}, {0, 0.075f, 0.33f}, 0.034f, black);
        part({0, 0.045f, 0.14f}, {0.015f, 0.03f, 0.03f}, dark);
        part(glm::vec3(0, -0.06f, 0.1f) + mag_drop, {0.035f, 0.05f, 0.07f}, black);
        part({0.005f, -0.07f, 0.0f}, {0.05f, 0.08f, 0.08f}, skin, Surface::skin);
        tube({0.11f, -0.4f, -0.15f}, {0.005f, -0.09f, -0.01f}, 0.042f, sleeve, Surface::cloth);
        break;
    case Kind::machine_gun:
        part({0, 0, 0.2f}, {0.07f, 0.09f, 0.55f}, dark);
        tube({0, 0.01f, 0.45f}, {0, 0.01f, 0.68f}, 0.016f, black);
        tube({0, 0.01f, 0.3f}, {0, 0.01f, 0.46f}, 0.03f, steel);
        part(glm::vec3(-0.05f, -0.09f, 0.14f) + mag_drop, {0.1f, 0.1f, 0.12f}, wood);
        part({0, 0.06f, 0.1f}, {0.05f, 0.02f, 0.2f}, steel);
        part({0, -0.03f, -0.14f}, {0.05f, 0.09f, 0.2f}, wood);
        part({0.005f, -0.08f, 0.03f}, {0.05f, 0.08f, 0.08f}, skin, Surface::skin);
        tube({0.11f, -0.4f, -0.12f}, {0.005f, -0.1f, 0.02f}, 0.042f, sleeve, Surface::cloth);
        break;
    case Kind::smg:
        part({0, 0, 0.26f}, {0.045f, 0.07f, 0.32f}, dark);
        tube({0, 0.0f, 0.42f}, {0, 0.0f, 0.52f}, 0.014f, black);
        part(glm::vec3(0, -0.11f, 0.3f) + mag_drop, {0.03f, 0.16f, 0.04f}, black);
        part({0, -0.07f, 0.18f}, {0.035f, 0.09f, 0.045f}, wood);
        part({0, 0.0f, 0.06f}, {0.02f, 0.03f, 0.14f}, steel);
        part({0.005f, -0.08f, 0.18f}, {0.05f, 0.08f, 0.08f}, skin, Surface::skin);
        tube({0.1f, -0.4f, 0.0f}, {0.005f, -0.1f, 0.16f}, 0.042f, sleeve, Surface::cloth);
        break;
    // The magazine's top at -0.035 reaches just into the body, whose underside is at -0.0375, so
    // no gap shows at rest.
    case Kind::rifle:
        part({0, 0, 0.2f}, {0.05f, 0.075f, 0.5f}, steel);
        part({0, 0.045f, 0.18f}, {0.02f, 0.016f, 0.3f}, dark);
        part(glm::vec3(0, -0.1f, 0.26f) + mag_drop, {0.035f, 0.13f, 0.06f}, dark);
        part({0, -0.02f, -0.1f}, {0.045f, 0.09f, 0.2f}, wood);
        tube({0, 0.01f, 0.44f}, {0, 0.01f, 0.56f}, 0.012f, dark);
        part({0.005f, -0.07f, 0.06f}, {0.05f, 0.08f, 0.08f}, skin, Surface::skin);
        tube({0.11f, -0.4f, -0.1f}, {0.005f, -0.09f, 0.05f}, 0.042f, sleeve, Surface::cloth);
        break;
    }
}

} // namespace th
