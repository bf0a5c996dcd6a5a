#pragma once
// Marks a collider's object as a part of a body that takes more (or less) than a plain hit: a
// soldier's head takes twice the damage of his body.
#include "platform/core/component.h"

namespace th {

class DamageZone : public Component {
    TH_COMPONENT(DamageZone)
  public:
    /// Damage of a hit on this object is multiplied by this.
    float multiplier = 1.0f;

    /// The multiplier of the nearest zone on `object` or its parents; 1 when there is none.
    static float multiplier_for(SceneObject& object);
};

} // namespace th
