#pragma once
// The fight's effects, emitted into the world's particle system from what the kit says each frame:
// - every shot of the player's weapon: a flash and smoke at its muzzle, a spent casing flung
//   from its port, a tracer to where the shot struck, and there an impact by surface (dust on the
//   ground and on masonry, chips off crates, sparks off metal, blood off a soldier) and, on
//   anything but a soldier, a bullet hole that fades;
// - a soldier's shot: smoke at his muzzle; a soldier hit: a puff of blood toward the player.
// How many particles a burst gives follows the graphics choice (`share`).
#include "platform/core/handle.h"
#include "platform/effects/particle_system.h"

#include <glm/glm.hpp>

#include <unordered_map>

namespace th {

class SceneObject;
class WeaponBehavior;

class CombatEffects {
  public:
    /// What a shot strikes, by the look of its impact.
    enum class Struck { ground, masonry, wood, metal, flesh };

    explicit CombatEffects(ParticleSystem& particles) : particles_(particles) {}

    /// The kind of surface `o` is (a soldier's part is flesh).
    static Struck struck(const SceneObject& o);
    /// Bursts of a shot of `w` if it has fired since last seen: its muzzle at `muzzle`, its port
    /// at `port`, `right` the shooter's right hand (where casings fly).
    void player_weapon(const WeaponBehavior& w, glm::vec3 muzzle, glm::vec3 port, glm::vec3 right);
    /// Bursts of soldier `root`'s shots and hits; `eye` is the player's.
    void soldier(const SceneObject& root, glm::vec3 eye);
    /// An impact on `kind` at `at` facing `normal`.
    void impact(Struck kind, glm::vec3 at, glm::vec3 normal);
    /// Forgets weapons and soldiers not seen since the last call.
    void end_frame();

    /// The share of each burst's particles (the graphics choice).
    float share = 1.0f;

  private:
    struct Seen {
        ObjectHandle object;
        int shots = 0;
        bool flashing = false;
        bool firing = false;
        bool known = false;
        bool seen = false;
    };
    Seen& seen(const void* key, const SceneObject& o);
    ParticleSystem& particles_;
    std::unordered_map<const void*, Seen> seen_;
};

} // namespace th
