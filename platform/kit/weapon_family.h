#pragma once
// The family a weapon belongs to, told from its numbers (short range: a pistol; a wide spread: a
// shotgun; long range or a deep zoom: a sniper's rifle; a big magazine: a machine gun; a fast
// trigger: a submachine gun; else a rifle), and the model that draws each family in the hands. The
// armoury's cards and the weapon in play are drawn by this one rule.
#include <string>

namespace th {

struct WeaponSettings;

enum class WeaponFamily { pistol, shotgun, sniper, machine_gun, smg, rifle };

/// The family of a weapon of `range` metres, `spread_degrees`, `zoom_fov` degrees at full zoom, a
/// magazine of `magazine` rounds and `fire_rate` seconds between shots.
WeaponFamily weapon_family(float range, float spread_degrees, float zoom_fov, int magazine,
                           float fire_rate);
/// The family of a weapon as its settings describe it.
WeaponFamily weapon_family(const WeaponSettings& s);
/// The model of a weapon of `family` in the player's hands ("weapon_rifle"...).
std::string held_weapon_model(WeaponFamily family);

} // namespace th
