/*
 * Turns the polled state of weapons and soldiers into one-off particle bursts. player_weapon and
 * soldier each fetch a remembered record through seen(), compare it with what the kit reports now,
 * and emit only on a change. A shot that struck something goes on through struck(), which names
 * the surface, to impact(), which picks the bursts. end_frame drops the records that no call
 * touched, so it belongs after all of a frame's calls.
 */
#include "platform/backends/desktop/combat_effects.h"

#include "platform/animation/renderer.h"
#include "platform/core/scene_object.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/physics/box_collider.h"

#include <algorithm>

namespace th {

namespace {

// The end colour differs from the start only in alpha, so the smoke thins out without changing
// hue.
Emitter muzzle_smoke() {
    Emitter e;
    e.count = 4;
    e.speed_min = 0.3f, e.speed_max = 1.2f;
    e.spread = 0.5f;
    e.life_min = 0.5f, e.life_max = 0.9f;
    e.size_start = 0.04f, e.size_end = 0.22f;
    e.colour_start = {0.72f, 0.70f, 0.67f, 0.35f};
    e.colour_end = {0.72f, 0.70f, 0.67f, 0.0f};
    e.gravity = -0.4f;
    e.drag = 2.5f;
    return e;
}

Emitter muzzle_fire() {
    Emitter e;
    e.shape = Emitter::Shape::glow;
    e.count = 3;
    e.speed_min = 1.0f, e.speed_max = 3.0f;
    e.spread = 0.35f;
    e.life_min = 0.04f, e.life_max = 0.07f;
    e.size_start = 0.08f, e.size_end = 0.02f;
    e.colour_start = {1.0f, 0.75f, 0.35f, 1.0f};
    e.colour_end = {1.0f, 0.5f, 0.2f, 0.0f};
    e.drag = 0.0f;
    return e;
}

Emitter casing() {
    Emitter e;
    e.shape = Emitter::Shape::glow;
    e.count = 1;
    e.speed_min = 1.6f, e.speed_max = 2.4f;
    e.spread = 0.3f;
    e.life_min = 0.6f, e.life_max = 0.8f;
    e.size_start = 0.012f, e.size_end = 0.012f;
    e.colour_start = {0.55f, 0.42f, 0.16f, 0.7f};
    e.colour_end = {0.45f, 0.35f, 0.12f, 0.5f};
    e.gravity = 9.8f;
    e.drag = 0.2f;
    e.streak = 0.02f;
    e.lands = true;
    return e;
}

// One fixed speed and no drag, so that player_weapon can work out the lifetime from the distance
// alone; the life left unset here is filled in there.
Emitter tracer() {
    Emitter e;
    e.shape = Emitter::Shape::glow;
    e.count = 1;
    e.speed_min = e.speed_max = 320.0f;
    e.spread = 0.0f;
    e.size_start = e.size_end = 0.03f;
    e.colour_start = e.colour_end = {1.0f, 0.85f, 0.5f, 0.9f};
    e.drag = 0.0f;
    e.streak = 0.012f;
    return e;
}

Emitter dust(glm::vec4 colour) {
    Emitter e;
    e.count = 7;
    e.speed_min = 0.6f, e.speed_max = 2.2f;
    e.spread = 0.7f;
    e.life_min = 0.6f, e.life_max = 1.3f;
    e.size_start = 0.06f, e.size_end = 0.35f;
    e.colour_start = colour;
    e.colour_end = glm::vec4(glm::vec3(colour), 0.0f);
    e.gravity = 0.6f;
    e.drag = 3.0f;
    return e;
}

// `glowing` chooses between two behaviours: sparks are more, faster and smaller, streak, and die
// within 0.3 s; chips are slower, keep their size and last up to 0.8 s.
Emitter bits(glm::vec4 colour, bool glowing) {
    Emitter e;
    e.shape = Emitter::Shape::glow;
    e.count = glowing ? 9 : 6;
    e.speed_min = 2.0f, e.speed_max = glowing ? 7.0f : 4.5f;
    e.spread = 0.9f;
    e.life_min = glowing ? 0.12f : 0.4f, e.life_max = glowing ? 0.3f : 0.8f;
    e.size_start = glowing ? 0.02f : 0.03f, e.size_end = glowing ? 0.01f : 0.03f;
    e.colour_start = colour;
    e.colour_end = glm::vec4(glm::vec3(colour), 0.0f);
    e.gravity = 9.8f;
    e.drag = 0.5f;
    e.streak = glowing ? 0.025f : 0.0f;
    e.lands = true;
    return e;
}

Emitter blood() {
    Emitter e;
    e.count = 8;
    e.speed_min = 0.5f, e.speed_max = 2.5f;
    e.spread = 0.8f;
    e.life_min = 0.25f, e.life_max = 0.55f;
    e.size_start = 0.05f, e.size_end = 0.22f;
    e.colour_start = {0.55f, 0.03f, 0.03f, 0.85f};
    e.colour_end = {0.35f, 0.02f, 0.02f, 0.0f};
    e.gravity = 4.0f;
    e.drag = 2.0f;
    return e;
}

} // namespace

// The tests run from the surest to the vaguest and the first match wins. Only the flesh test
// climbs to the parents, since a hit limb carries no CharacterDamage of its own; colour and box
// are read from `o` alone.
CombatEffects::Struck CombatEffects::struck(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->get<CharacterDamage>()) return Struck::flesh;
    if (const Renderer* r = o.get<Renderer>(); r && r->material().has_color("_Color")) {
        // Painted blocks: containers and vehicles ring like metal.
        const glm::vec4 c = r->material().color("_Color");
        // The spread between the strongest and weakest channel measures how colourful the paint
        // is: (0.2, 0.3, 0.6) gives 0.4 and counts as metal, while a grey (0.5, 0.48, 0.45) gives
        // 0.05 and falls through to the box's shape.
        if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.15f) return Struck::metal;
    }
    if (const BoxCollider* box = o.get<BoxCollider>()) {
        const WorldBounds b = box->world_bounds();
        const glm::vec3 size = b.max - b.min;
        // Ground has to be tested before wood: a slab 30 × 1 × 30 would pass the height test for
        // wood as well. A box 1 unit high and 1 wide is wood, and a wall 3 units high is neither,
        // so it ends as masonry.
        if (size.y <= 2.0f && std::min(size.x, size.z) >= 20.0f) return Struck::ground;
        if (size.y <= 1.5f) return Struck::wood;
    }
    return Struck::masonry;
}

CombatEffects::Seen& CombatEffects::seen(const void* key, const SceneObject& o) {
    Seen& s = seen_[key];
    // A new object can be given the address of a destroyed one. Comparing the handle with `o`
    // catches that and starts the record afresh, so that the old object's counts are not held
    // against the new one.
    if (s.object.get() != &o) s = Seen{ObjectHandle(const_cast<SceneObject*>(&o))};
    s.seen = true;
    return s;
}

// Flesh returns early and so gets no bullet hole; the other kinds break out of the switch to reach
// the mark at the end.
void CombatEffects::impact(Struck kind, glm::vec3 at, glm::vec3 normal) {
    switch (kind) {
    case Struck::flesh:
        particles_.emit(blood(), at, normal, share);
        return;
    case Struck::ground:
        particles_.emit(dust({0.62f, 0.56f, 0.45f, 0.55f}), at, normal, share);
        break;
    case Struck::masonry:
        particles_.emit(dust({0.66f, 0.64f, 0.60f, 0.5f}), at, normal, share);
        particles_.emit(bits({0.5f, 0.48f, 0.45f, 1.0f}, false), at, normal, share * 0.5f);
        break;
    case Struck::wood:
        particles_.emit(bits({0.45f, 0.30f, 0.16f, 1.0f}, false), at, normal, share);
        particles_.emit(dust({0.52f, 0.42f, 0.30f, 0.35f}), at, normal, share * 0.5f);
        break;
    case Struck::metal:
        particles_.emit(bits({1.0f, 0.75f, 0.35f, 1.0f}, true), at, normal, share);
        break;
    }
    // Lifted 0.01 along the normal so that the mark does not fight with the surface for the same
    // depth.
    particles_.mark(at + normal * 0.01f, normal, 0.045f, {0.05f, 0.045f, 0.04f, 0.9f}, 12.0f);
}

// The first sight of a weapon only records its count, so shots fired before that cause no burst.
// When the count has risen by several since the last call, one set of bursts is emitted, from the
// last shot.
void CombatEffects::player_weapon(const WeaponBehavior& w, glm::vec3 muzzle, glm::vec3 port,
                                  glm::vec3 right) {
    Seen& s = seen(&w, w.object());
    const int shots = w.shots_fired();
    const bool fired = s.known && shots > s.shots;
    s.known = true;
    s.shots = shots;
    if (!fired) return;
    const ShotTrace& shot = w.last_shot();
    // Normalizing a zero-length vector would give NaN directions, so a shot with no length falls
    // back to +Z.
    const glm::vec3 ahead = glm::length(shot.to - shot.from) > 1e-4f
                                ? glm::normalize(shot.to - shot.from)
                                : glm::vec3(0, 0, 1);
    particles_.emit(muzzle_fire(), muzzle, ahead, 1.0f);
    particles_.emit(muzzle_smoke(), muzzle, ahead, share);
    particles_.emit(casing(), port, right + glm::vec3(0, 0.8f, 0), 1.0f);
    // The tracer starts a little ahead of the muzzle and lives as long as its flight.
    const float reach = glm::length(shot.to - muzzle);
    if (reach > 3.0f) {
        Emitter t = tracer();
        // At 320 units a second, a shot reaching 32 units gives a tracer of 0.1 s; the cap of 0.25
        // s takes over beyond 80 units.
        t.life_min = t.life_max = std::min(0.25f, reach / t.speed_max);
        particles_.emit(t, muzzle + glm::normalize(shot.to - muzzle) * 1.5f, shot.to - muzzle,
                        1.0f);
    }
    if (!shot.hit) return;
    const SceneObject* struck_object = shot.object.get();
    // The struck object may be gone by now, leaving its handle empty; the impact then looks like
    // one on the ground.
    impact(struck_object ? struck(*struck_object) : Struck::ground, shot.to, shot.normal);
}

// Works on rising edges: a flash that stays on over several frames gives one burst, and the next
// comes only after a frame with it off. A dead soldier's muzzle flash counts as off.
void CombatEffects::soldier(const SceneObject& root, glm::vec3 eye) {
    Seen& s = seen(&root, root);
    const CharacterDamage* damage = root.get<CharacterDamage>();
    const SceneObject* gun = root.child("Gun");
    const SceneObject* flash = gun ? gun->child("MuzzleFlash") : nullptr;
    const bool firing = flash && flash->active_in_hierarchy() && !(damage && damage->dead());
    const bool flashing = damage && damage->is_flashing();
    if (firing && !s.firing) {
        const glm::vec3 at = flash->transform().position();
        particles_.emit(muzzle_smoke(), at, eye - at, share);
    }
    if (flashing && !s.flashing) {
        const glm::vec3 chest = root.transform().position() + glm::vec3(0, 1.25f, 0);
        particles_.emit(blood(), chest, chest - eye, share);
    }
    // Stored after both comparisons, which need the values of the previous call.
    s.firing = firing;
    s.flashing = flashing;
}

void CombatEffects::end_frame() {
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (!it->second.seen || !it->second.object) {
            // erase returns the next element, so the iterator advances only in the other branch.
            // Clearing the flag there means the record must be touched again before the next call
            // to survive it.
            it = seen_.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

} // namespace th
