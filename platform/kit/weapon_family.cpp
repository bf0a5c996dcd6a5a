/*
 * Sorts a weapon into a family by a chain of thresholds in which the first match wins, then names
 * the model for that family. The settings overload passes its fields to the same chain.
 */
#include "platform/kit/weapon_family.h"

#include "platform/kit/player_rig.h"

namespace th {

WeaponFamily weapon_family(float range, float spread_degrees, float zoom_fov, int magazine,
                           float fire_rate) {
    // The order settles overlaps: range 140 with spread 3 is a pistol, and range 300 with 60
    // rounds is a sniper's rifle.
    if (range < 150.0f) return WeaponFamily::pistol;
    if (spread_degrees >= 2.5f) return WeaponFamily::shotgun;
    if (range >= 300.0f || zoom_fov <= 20.0f) return WeaponFamily::sniper;
    if (magazine >= 60) return WeaponFamily::machine_gun;
    if (fire_rate <= 0.1f) return WeaponFamily::smg;
    return WeaponFamily::rifle;
}

WeaponFamily weapon_family(const WeaponSettings& s) {
    return weapon_family(s.range, s.spreadDegrees, s.zoomFieldOfView, s.magazine, s.fireRate);
}

std::string held_weapon_model(WeaponFamily family) {
    switch (family) {
    case WeaponFamily::pistol:
        return "weapon_pistol";
    case WeaponFamily::shotgun:
        return "weapon_shotgun";
    case WeaponFamily::sniper:
        return "weapon_sniper";
    case WeaponFamily::machine_gun:
        return "weapon_machine_gun";
    case WeaponFamily::smg:
        return "weapon_smg";
    case WeaponFamily::rifle:
        break;
    }
    return "weapon_rifle";
}

} // namespace th
