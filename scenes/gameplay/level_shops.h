#pragma once
// The shops of the level scene: the item store and the coin packs (the main menu's panels, over
// the HUD), the gift panel on the level-complete screen, and the shop's weapon carried in slot 0.
#include "economy/weapon_loadout.h"
#include "platform/core/engine.h"
#include "platform/kit/player_rig.h"
#include "scenes/main_menu/shop_panels.h"

#include <optional>
#include <string>

namespace th {

class InGameGUI;

struct LevelShops {
    SceneObject* store = nullptr;
    SceneObject* coins = nullptr;
    SceneObject* gift = nullptr;
};

/// Puts the shop's carried weapon (its base numbers) in slot 0 of `player`; none when the
/// shop's tables cannot be read (slot 0 keeps the kit's weapon then, logged).
std::optional<WeaponLoadout> carry_shop_weapon(const ShopTables& shop, PlayerRigSettings& player);
/// The kind of the weapon whose object is named `object_name`: the name without the slot
/// number a second weapon of one kind carries ("rifle_1" is a "rifle").
std::string weapon_kind(const std::string& object_name);
/// The store, coin-pack and gift panels on `hud`, hidden; the gift opens from a button on
/// `success`.
LevelShops build_level_shops(Engine& e, const ShopTables& shop, SceneObject& hud, InGameGUI& gui,
                             SceneObject& success);
/// In a development run, the two classic stores on the HUD controller's object `referee`: `store`
/// during play (a button on `play`), `store1` with its play button on the level's end panels.
void build_classic_stores(Engine& e, const ShopTables& shop, SceneObject& referee,
                          SceneObject& play, SceneObject& success, SceneObject& fail);
/// Hands the loading screen to the store.
void finish_level_shops(const LevelShops& shops, SceneObject& loading);

} // namespace th
