/*
 * Finds a hit's damage factor by searching upwards from the struck object.
 */
#include "platform/kit/damage_zone.h"

#include "platform/core/scene_object.h"

namespace th {

float DamageZone::multiplier_for(SceneObject& object) {
    const DamageZone* zone = object.get_in_parents<DamageZone>();
    return zone ? zone->multiplier : 1.0f;
}

} // namespace th
