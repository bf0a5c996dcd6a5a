/*
 * Builds a soldier each frame out of rods, boxes and balls laid out in his own space, x to the
 * side, y up and z forward, and hands them to the scene with his local-to-world matrix. What he is
 * doing is read from his damage, AI and muzzle flash; only a stride record per soldier is kept
 * between frames, to turn ground covered into a leg phase. The caller adds the soldiers of a frame
 * and then ends the frame, which drops the records that were not touched. Hit and death colours go
 * on after his body is complete.
 */
#include "platform/backends/desktop/soldier_figure.h"

#include "platform/backends/desktop/world_scene.h"
#include "platform/core/scene_object.h"
#include "platform/kit/ai.h"
#include "platform/kit/character_damage.h"
#include "platform/physics/sphere_collider.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

constexpr glm::vec4 olive{0.36f, 0.40f, 0.24f, 1.0f};
constexpr glm::vec4 dark_olive{0.25f, 0.28f, 0.17f, 1.0f};
constexpr glm::vec4 khaki{0.50f, 0.46f, 0.32f, 1.0f};
constexpr glm::vec4 leather{0.17f, 0.12f, 0.08f, 1.0f};
constexpr glm::vec4 armband{0.75f, 0.10f, 0.08f, 1.0f};
constexpr glm::vec4 skin{0.80f, 0.62f, 0.48f, 1.0f};
constexpr glm::vec4 gunmetal{0.20f, 0.21f, 0.23f, 1.0f};
constexpr glm::vec4 wood{0.36f, 0.22f, 0.12f, 1.0f};
constexpr glm::vec4 lens{0.06f, 0.07f, 0.08f, 1.0f};
constexpr glm::vec4 hit_red{1.0f, 0.22f, 0.12f, 1.0f};
constexpr glm::vec4 tracer{1.0f, 0.86f, 0.45f, 1.0f};
/// Metres of one step (half a stride).
constexpr float step_length = 0.7f;
// With the hips at 0.93 and the joint 0.02 lower, a straight leg of 0.92 ends at -0.01, so the
// boot, centred 0.05 above that and 0.11 tall, spans -0.015 to 0.095. A change of length here
// needs a matching hip height.
constexpr float thigh = 0.46f, shin = 0.46f;
constexpr float pi = 3.14159265f;

/// Turns `v` about the soldier's own right axis (x) by `a` radians, front going up for a > 0.
glm::vec3 pitch(glm::vec3 v, float a) {
    // At a = pi/2 the front (0, 0, 1) becomes (0, 1, 0) and the top (0, 1, 0) becomes (0, 0, -1),
    // so a positive angle tips an upright body back and a negative one leans it forward.
    const float c = std::cos(a), s = std::sin(a);
    return {v.x, v.y * c + v.z * s, -v.y * s + v.z * c};
}

} // namespace

void SoldierFigure::end_frame() {
    for (auto it = strides_.begin(); it != strides_.end();) {
        // erase returns the next iterator, so only the other branch advances.
        if (!it->second.seen || !it->second.soldier) {
            it = strides_.erase(it);
        } else {
            // Cleared for the next frame, where add must set it again for the record to survive.
            it->second.seen = false;
            ++it;
        }
    }
}

// Damage, AI and gun may each be missing: he then counts as alive, not attacking or not firing,
// and is still drawn whole.
void SoldierFigure::add(WorldScene& scene, SceneObject& root, double now, glm::vec3 eye) {
    const CharacterDamage* damage = root.get<CharacterDamage>();
    const AI* ai = root.get<AI>();
    const bool dead = damage && damage->dead();
    const bool flashing = damage && damage->is_flashing();
    const bool aiming = ai && ai->attacking() && !dead;
    SceneObject* gun_object = root.child("Gun");
    SceneObject* flash_object = gun_object ? gun_object->child("MuzzleFlash") : nullptr;
    const bool firing = flash_object && flash_object->active_in_hierarchy() && !dead;

    // The stride: the phase runs with the ground covered, so his feet do not slide.
    Stride& stride = strides_[&root];
    const glm::vec3 at = root.transform().position();
    // The map is keyed by address, which a new soldier can take over from a removed one. The
    // handle tells them apart, and a mismatch starts the stride afresh.
    if (stride.soldier.get() != &root)
        stride = Stride{ObjectHandle(&root), now, at, 0.0f, 0.0f, 0.0f, false};
    stride.seen = true;
    // At dt = 0 the block below is skipped and the last speed stands, so drawing twice at the same
    // time does not divide by zero.
    const float dt = static_cast<float>(std::clamp(now - stride.last_time, 0.0, 0.1));
    if (dt > 0.0f) {
        stride.speed =
            dead ? 0.0f
                 : glm::length(glm::vec2(at.x - stride.last_at.x, at.z - stride.last_at.z)) / dt;
        stride.last_time = now;
        stride.last_at = at;
    }
    const float speed = stride.speed;
    // One step of 0.7 m is half a cycle: 0.14 m covered adds 0.2 * pi, about 0.63 radians.
    stride.phase = std::fmod(stride.phase + speed * dt / step_length * pi, 2.0f * pi);
    // The pace eases toward the speed, so starting and stopping do not snap.
    const float want = std::clamp(speed / 2.5f, 0.0f, 1.0f);
    stride.pace += (want - stride.pace) * std::min(1.0f, dt * 8.0f);
    const float pace = dead ? 0.0f : stride.pace;
    const float swing = std::sin(stride.phase) * 0.55f * pace;

    const glm::mat4 frame = root.transform().local_to_world();
    // An index, not a pointer, because the shapes may move in memory as more are added. The tint
    // loop at the end starts here and leaves other objects' shapes alone.
    const size_t first = scene.shapes.size();
    // Radians, positive tipping back: a hit while aiming gives 0.22 - 0.08 = 0.14, so he still
    // rocks backwards.
    const float flinch = flashing ? 0.22f : 0.0f;
    const float lean = aiming ? 0.08f : 0.05f * pace;
    // Highest as the legs pass each other (sine 0), lowest at the widest step.
    const float bob = std::abs(std::cos(stride.phase)) * 0.03f * pace;
    const glm::vec3 hips{0.0f, 0.93f + bob, 0.0f};
    // Above the hips, everything leans (forward when striding or aiming, back when hit).
    const auto upper = [&](glm::vec3 p) { return hips + pitch(p - hips, flinch - lean); };

    // Legs: each thigh swings from the hip, the shin bends back at the knee on the forward swing.
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        const float a = side == 0 ? swing : -swing;
        const float stance = aiming ? (side == 0 ? -0.12f : 0.18f) : 0.0f;
        const float bend =
            0.7f * pace * std::max(0.0f, std::sin(stride.phase + (side == 0 ? 0.0f : pi) + pi / 2));
        const glm::vec3 hip = hips + glm::vec3(0.11f * s, -0.02f, 0.0f);
        // The leg hangs down, so a positive angle, negated here, swings it toward -z; the aiming
        // stance thus puts the +x leg forward and the other back.
        const glm::vec3 knee = hip + pitch({0, -thigh, 0}, -(a + stance));
        const glm::vec3 foot = knee + pitch({0, -shin, 0}, -(a + stance) - bend);
        scene.add_rod(frame, hip, knee, 0.085f, olive, Surface::cloth);
        scene.add_rod(frame, knee, foot + glm::vec3(0, 0.06f, 0), 0.07f, olive, Surface::cloth);
        scene.add_box(frame, foot + glm::vec3(0, 0.05f, 0.05f), {0.12f, 0.11f, 0.27f}, leather,
                      Surface::cloth);
    }
    // Pelvis, belt, torso and vest.
    scene.add_box(frame, hips + glm::vec3(0, 0.02f, 0), {0.34f, 0.18f, 0.22f}, olive,
                  Surface::cloth);
    const auto torso = [&](glm::vec3 centre, glm::vec3 size, glm::vec4 colour) {
        // The axis is -x because glm's positive turn about +x takes the front down, opposite to
        // pitch; this way each box tilts with the point that upper moves.
        const glm::mat4 m =
            glm::rotate(glm::translate(frame, upper(centre)), flinch - lean, glm::vec3(-1, 0, 0));
        scene.add_box(m, glm::vec3(0.0f), size, colour, Surface::cloth);
    };
    torso({0, 1.0f, 0}, {0.36f, 0.07f, 0.24f}, leather);
    torso({0, 1.22f, 0}, {0.42f, 0.46f, 0.26f}, olive);
    torso({0, 1.2f, 0.1f}, {0.4f, 0.36f, 0.1f}, khaki);

    // Neck and head (where the kit keeps the head's collider).
    glm::vec3 head{0.0f, 1.65f, 0.0f};
    float hr = 0.17f;
    // Neck, helmet and goggles are all sized from hr, so they follow the collider's radius;
    // without a Head child the defaults stand.
    if (SceneObject* h = root.child("Head")) {
        head = h->transform().local_position();
        if (const SphereCollider* c = h->get<SphereCollider>()) hr = c->radius;
    }
    head = upper(head);
    scene.add_rod(frame, upper({0, 1.44f, 0}), head - glm::vec3(0, hr * 0.7f, 0), 0.06f, skin,
                  Surface::skin);
    scene.add_ball(frame, head, hr, skin, Surface::skin);
    scene.add_ball(frame, head + glm::vec3(0, hr * 0.32f, 0), hr, dark_olive, Surface::cloth,
                   {1.16f, 0.86f, 1.16f});
    scene.add_box(frame, head + glm::vec3(0, hr * 0.12f, hr * 0.78f),
                  {hr * 1.5f, hr * 0.36f, hr * 0.5f}, lens, Surface::metal);

    // The rifle: at the shoulder while aiming, at the low ready otherwise; kicked while firing.
    glm::vec3 stock = aiming ? glm::vec3(0.2f, 1.37f, 0.1f) : glm::vec3(0.16f, 1.16f, 0.18f);
    glm::vec3 along = aiming ? glm::vec3(0, 0, 1) : glm::normalize(glm::vec3(-0.35f, -0.5f, 1.0f));
    if (firing) {
        // The kick moves the rifle 5 cm back along its own line before the muzzle is raised.
        stock -= along * 0.05f;
        along = glm::normalize(pitch(along, 0.07f));
    }
    if (dead) {
        // Dropped beside him as he falls.
        stock = {0.45f, 0.55f, 0.05f};
        // Nearly upright in his own space, so it comes to lie along the ground with him once his
        // body is tipped over.
        along = glm::normalize(glm::vec3(0.1f, 1.0f, -0.05f));
    }
    if (aiming && gun_object) {
        // The muzzle meets the kit's gun, where the shots and their flash come from.
        const glm::vec3 muzzle =
            glm::vec3(glm::inverse(frame) * glm::vec4(gun_object->transform().position(), 1.0f)) +
            glm::vec3(0, 0, 0.3f);
        // Both points are in his space, hence the inverse above. This replaces the raised
        // direction of the kick, while the 5 cm setback stays; closer than 0.2 m the earlier
        // direction is kept.
        if (glm::length(muzzle - stock) > 0.2f) along = glm::normalize(muzzle - stock);
    }
    // Only the stock follows the lean; the direction is left as it is, so leaning does not tilt
    // the barrel.
    stock = upper(stock);
    // The up axis is the helper with its part along the barrel removed, which vanishes if the two
    // are parallel. A dropped rifle has along.y of about 0.99, so it takes z instead.
    const glm::vec3 helper = std::abs(along.y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 up = glm::normalize(glm::cross(along, glm::cross(helper, along)));
    const glm::vec3 right = glm::cross(up, along);
    const auto gun_part = [&](float from, float to, float drop, glm::vec2 size, glm::vec4 colour) {
        // The columns stretch a unit box: width, height, then length from `from` to `to` metres
        // ahead of the stock. A drop of 0.11 with height 0.14 hangs the magazine from 0.04 to 0.18
        // below the line.
        const glm::vec3 a = stock + along * from - up * drop, b = stock + along * to - up * drop;
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(right * size.x, 0);
        m[1] = glm::vec4(up * size.y, 0);
        m[2] = glm::vec4(along * (to - from), 0);
        m[3] = glm::vec4((a + b) * 0.5f, 1);
        scene.add_box(frame * m, glm::vec3(0.0f), glm::vec3(1.0f), colour, Surface::metal);
    };
    gun_part(0.0f, 0.22f, 0.02f, {0.06f, 0.12f}, wood);
    gun_part(0.2f, 0.55f, 0.0f, {0.07f, 0.09f}, gunmetal);
    gun_part(0.34f, 0.42f, 0.11f, {0.04f, 0.14f}, gunmetal);
    gun_part(0.55f, 0.72f, -0.01f, {0.025f, 0.025f}, gunmetal);
    // Arms: the right hand on the grip, the left under the fore-end; elbows out and down.
    const glm::vec3 grip = stock + along * 0.3f - up * 0.07f;
    const glm::vec3 fore = stock + along * 0.5f - up * 0.05f;
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        const glm::vec3 shoulder = upper({0.24f * s, 1.42f, 0.0f});
        glm::vec3 hand = side == 0 ? grip : fore;
        if (dead) hand = shoulder + glm::vec3(0.55f * s, -0.1f, 0.15f); // flung out as he falls
        const glm::vec3 elbow = (shoulder + hand) * 0.5f + glm::vec3(0.1f * s, -0.12f, -0.04f);
        scene.add_rod(frame, shoulder, elbow, 0.07f, olive, Surface::cloth);
        // Slightly thicker than the sleeve (0.078 against 0.07), or it would be hidden inside it.
        scene.add_rod(frame, shoulder, shoulder + (elbow - shoulder) * 0.35f, 0.078f, armband,
                      Surface::cloth);
        scene.add_rod(frame, elbow, hand, 0.06f, olive, Surface::cloth);
        scene.add_ball(frame, hand, 0.055f, skin, Surface::skin);
    }

    for (size_t i = first; i < scene.shapes.size(); ++i) {
        WorldShape& s = scene.shapes[i];
        // Death is tested first, so a body that is still flashing turns grey and not red.
        if (dead) {
            const float grey = glm::dot(glm::vec3(s.colour), glm::vec3(0.3f, 0.59f, 0.11f));
            // The red armband (0.75, 0.10, 0.08) has a grey of about 0.29 and ends near (0.36,
            // 0.16, 0.16): muted and darker, but still told apart.
            s.colour =
                glm::vec4(glm::mix(glm::vec3(s.colour), glm::vec3(grey), 0.6f) * 0.75f, s.colour.a);
        } else if (flashing) {
            s.colour = glm::mix(s.colour, hit_red, 0.75f);
            s.emissive = 0.6f;
        }
    }
    if (!dead) scene.add_shadow(root.transform().position(), 0.55f, 0.5f);
    // Comes after the tint loop, which would otherwise recolour the tracer and lower its emissive
    // when he is hit while firing.
    if (firing) add_shot(scene, *flash_object, now, eye);
}

void SoldierFigure::add_shot(WorldScene& scene, const SceneObject& flash, double now,
                             glm::vec3 eye) {
    const glm::vec3 muzzle = flash.transform().position();
    scene.add_glow(muzzle, 0.45f, {1.0f, 0.78f, 0.35f, 1.0f});
    // A tracer streaks from the muzzle toward the player's chest.
    const glm::vec3 to = eye - glm::vec3(0, 0.4f, 0) - muzzle;
    const float reach = glm::length(to);
    if (reach > 2.0f) {
        const glm::vec3 dir = to / reach;
        // Runs from 0 to 1 nine times a second, and the streak's start moves out with it.
        const float phase = static_cast<float>(std::fmod(now * 9.0, 1.0));
        const glm::vec3 a = muzzle + dir * (0.6f + phase * std::min(6.0f, reach - 1.5f));
        // The streak ends at least 1 m short of the target. With reach 4 and phase 0.5 it starts
        // at 1.85 and is cut to 1.15, ending at 3.0.
        const glm::vec3 b = a + dir * std::min(2.5f, reach - 1.0f - glm::length(a - muzzle));
        // Late in the phase the length can turn negative; the dot product keeps its sign, where a
        // plain length would let a backward streak through.
        if (glm::dot(b - a, dir) > 0.2f) {
            scene.add_rod(glm::mat4(1.0f), a, b, 0.018f, tracer, Surface::plain);
            scene.shapes.back().emissive = 1.0f;
        }
    }
}

} // namespace th
