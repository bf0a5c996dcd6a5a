#pragma once
// The shop panels of the main menu (weapon selection and upgrade, item store, coin packs, the
// reward panel's controller) and the ones the level shares (item store, coin packs), assembled
// from data/shop.toml. When the tables cannot be read, each panel says so on screen, with the
// file, line and field, instead of opening empty.
#include "platform/core/engine.h"
#include "scenes/shop_data.h"

#include <optional>
#include <string>

namespace th {

class main_menu_1;
class Behaviour;
class Button;

/// The shop tables, or the reason they cannot be used (logged once per assembly).
struct ShopTables {
    std::shared_ptr<const ShopData> data;
    std::string error;
    /// Reads data/shop.toml.
    static ShopTables load();
};

/// A panel of the shops: a backdrop, a title band, and the coin balance in the top right.
SceneObject& shop_panel(Engine& e, SceneObject& parent, std::string name, std::string title);
/// A model of the game's turning slowly in a rectangle of `parent`, without its `hidden_node`
/// (a weapon on its card, the hands round it left out).
SceneObject& model_picture(Engine& e, SceneObject& parent, std::string model, glm::vec2 anchor,
                           glm::vec2 offset, glm::vec2 size, std::string hidden_node = {});
/// A shop button in the menu's colours.
Button& shop_button(Engine& e, SceneObject& parent, std::string name, std::string caption,
                    glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, Behaviour* target,
                    std::string op, Arg arg = {});
/// Makes a press of `button` ask the main camera for the UI sound `message` too
/// ("play_buy_sound", "play_upgrade_sound", "play_equip_sound").
void press_sound(Button& button, const char* message);
/// The line that tells the player the shop's tables are broken.
void shop_error(Engine& e, SceneObject& panel, const std::string& error);

struct MenuShops {
    SceneObject* weapons = nullptr;
    SceneObject* upgrade = nullptr;
    SceneObject* store = nullptr;
    SceneObject* coins = nullptr;
};

/// The weapon selection and upgrade panels; back from the selection returns to `back`.
void build_weapon_shop(Engine& e, SceneObject& canvas, const ShopTables& shop, SceneObject& back,
                       MenuShops& out);
/// The item store panel (`store_selection`, tag "store"): tabs of medic kits, air strikes and
/// armour. `coin_packs` is the panel opened when coins are short.
SceneObject& build_item_store(Engine& e, SceneObject& parent, const ShopTables& shop,
                              std::string name);
/// The coin-pack panel (`nec_selection`, tag "nec").
SceneObject& build_coin_packs(Engine& e, SceneObject& parent, const ShopTables& shop,
                              std::string name);

/// Every shop panel of the main menu, hidden, and the doors into the weapon shop on the main menu
/// and the level selection; the item store's coin button opens the coin packs through the menu.
MenuShops build_menu_shops(Engine& e, SceneObject& canvas, main_menu_1& menu,
                           SceneObject& main_panel, SceneObject& levels);
/// Hands the loading screen to the shop panels that start a level, puts the reward panel's
/// controller and its back button on `reward`.
void finish_menu_shops(Engine& e, const MenuShops& shops, SceneObject& loading, SceneObject& reward,
                       main_menu_1& menu);

} // namespace th
