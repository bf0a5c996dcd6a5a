#pragma once
// The weapon in the player's hands, seen from behind his eyes, each weapon with a model of its own
// drawn from its figures: a pistol (short reach), a shotgun (wide spread), a sniper rifle (long
// reach or a deep zoom, with a scope), a machine gun (a big magazine, on a belt box), a
// sub-machine gun (fast fire) or a rifle, with its furniture in a colour of its own. It moves as
// the kit says: raised from below when drawn, kicked back (harder for heavier shots) at every
// shot, tipped down and turned with its magazine out through a reload.
#include "platform/core/handle.h"
#include "platform/kit/weapon_family.h"

#include <glm/glm.hpp>

#include <unordered_map>

namespace th {

class WeaponBehavior;
class WorldScene;

class HeldWeaponFigure {
  public:
    /// The model family of a weapon, from its figures (`weapon_family`).
    using Kind = WeaponFamily;
    static Kind kind_of(const WeaponBehavior& w);

    /// Adds the shown weapon `w` to the scene's held shapes as it moves at game time `now`.
    void add(WorldScene& scene, WeaponBehavior& w, double now);
    /// Forgets weapons not drawn since the last call.
    void end_frame();

  private:
    struct Motion {
        ObjectHandle weapon;
        int shots = 0;
        double shot_at = -1e9;
        bool reloading = false;
        double reload_at = -1e9;
        double shown_at = 0.0;
        bool seen = false;
    };
    std::unordered_map<const WeaponBehavior*, Motion> motions_;
};

} // namespace th
