// The main menu's shop panels put together: the weapon shop, the item store and the coin packs
// (drawn last, over the panels it covers), the doors into the weapon shop, and the reward
// panel's controller.
#include "economy/inventory.h"
#include "economy/panel_door.h"
#include "economy/reward_coins.h"
#include "economy/store_selection.h"
#include "economy/weapon_selection.h"
#include "menus/main_menu_1.h"
#include "menus/menu_sound.h"
#include "platform/app/application.h"
#include "platform/ui/button.h"
#include "scenes/main_menu/shop_panels.h"
#include "scenes/ui_builder.h"

namespace th {

namespace {

void each_inventory(SceneObject& o, SceneObject& coin_packs) {
    if (auto* stat = o.get<inventory>()) stat->not_enough_coinobj = &coin_packs;
    for (const auto& c : o.children())
        each_inventory(*c, coin_packs);
}

/// A button on `from` that opens the weapon shop over it.
void weapon_door(Engine& e, SceneObject& from, SceneObject& shop, glm::vec2 anchor,
                 glm::vec2 offset, glm::vec2 size) {
    Button& b = shop_button(e, from, "WeaponsButton", "WEAPONS", anchor, offset, size, nullptr, {});
    // On the main menu it ends the row of SETTINGS, STORE and GET COINS, which reads both ways.
    if (from.name() == "MainMenu") ui::mirror_in_rtl(b.object());
    ui::icon(b.object(), "weapon");
    auto& door = b.object().add<panel_door>();
    door.from = &from;
    door.to = &shop;
    b.on_click.add(Binding::to(door, "open"));
}

} // namespace

MenuShops build_menu_shops(Engine& e, SceneObject& canvas, main_menu_1& menu,
                           SceneObject& main_panel, SceneObject& levels) {
    const ShopTables shop = ShopTables::load();
    MenuShops out;
    build_weapon_shop(e, canvas, shop, levels, out);
    out.store = &build_item_store(e, canvas, shop, "ItemStore");
    shop_button(e, *out.store, "CoinsButton", "GET COINS", {1.0f, 0.0f}, {-130, 60}, {200, 70},
                &menu, "nec_open");
    out.coins = &build_coin_packs(e, canvas, shop, "CoinPacks");
    if (auto* selection = out.weapons->get<weapon_selection>())
        selection->not_enough_coinobj = out.coins;
    each_inventory(*out.upgrade, *out.coins);
    out.store->get<store_selection>()->nec_panel = out.coins;
    weapon_door(e, main_panel, *out.weapons, {0.5f, 0.5f}, {405, -125}, {250, 80});
    // Right of the level grid and above the store button, clear of the banner along the bottom.
    weapon_door(e, levels, *out.weapons, {1.0f, 0.0f}, {-100, 150}, {160, 60});
    for (SceneObject* o : {out.weapons, out.upgrade, out.store, out.coins})
        o->set_active(false);
    return out;
}

void finish_menu_shops(Engine& e, const MenuShops& shops, SceneObject& loading, SceneObject& reward,
                       main_menu_1& menu) {
    if (auto* selection = shops.weapons->get<weapon_selection>())
        selection->loading_panel = &loading;
    if (auto* store = shops.store->get<store_selection>()) store->loading_panel = &loading;
    auto& panel = reward.add<reward_coins>();
    panel.main_menu_panel = menu.main_menu_panel;
    panel.setting_menu_panel = menu.setting_menu_panel;
    panel.level_selection_panel = menu.level_selection_panel;
    panel.character_Selection = menu.Weapon_Selection;
    panel.nec_panel = menu.nec_panel;
    shop_button(e, reward, "BackButton", "BACK", {0.0f, 0.0f}, {130, 60}, {200, 70}, &panel,
                "ok_pressed");
    if (Application::is_development_build()) {
        // A development run reaches the armoury's test screen from the armoury.
        Button& test = shop_button(e, *shops.weapons, "TestScreenButton", "TEST SCREEN",
                                   {0.0f, 1.0f}, {150, -170}, {240, 60}, nullptr, {});
        const ObjectHandle screen(&loading);
        test.on_click.add([screen] {
            if (SceneObject* l = screen.get()) {
                l->set_active(true);
                l->engine().send_message(*l, "start_loading", std::string("test_weapon_selection"));
            }
            send_to_main_camera("Click");
        });
    }
}

} // namespace th
