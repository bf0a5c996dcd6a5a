/*
 * Puts the shop's weapon into the player's settings and builds the level's store, coin, gift and
 * classic store panels or buttons from the shop's tables. The panels are built visible, wired to
 * one another through panel_door components and hidden at the end, and their pointers are returned
 * in a LevelShops. finish_level_shops takes that same struct later, so build_level_shops has to
 * run first. Without the tables, the weapon slot, gift time and classic stores keep the values
 * they already had.
 */
#include "scenes/gameplay/level_shops.h"

#include "economy/gift_panel_controller.h"
#include "economy/panel_door.h"
#include "economy/store.h"
#include "economy/store1.h"
#include "economy/store_selection.h"
#include "level/in_game_gui.h"
#include "platform/animation/animator.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/main_menu/shop_panels.h"
#include "scenes/menu_style.h"

namespace th {

using namespace menu_style;

// With no tables or no weapon slots it returns nothing and leaves `player` untouched. Otherwise
// slot 0 is overwritten and the loadout it came from is returned.
std::optional<WeaponLoadout> carry_shop_weapon(const ShopTables& shop, PlayerRigSettings& player) {
    if (!shop.data || player.weapons.empty()) return std::nullopt;
    const WeaponLoadout carried =
        WeaponLoadout::carried(static_cast<int>(shop.data->weapons.size()));
    WeaponSettings& slot = player.weapons.front();
    WeaponSettings stats = shop.data->weapon(carried.weapon)->stats;
    // `stats` is a copy, so the shop's table stays as it was. The slot's two sounds are saved into
    // it first, because the assignment to `slot` replaces the whole record.
    stats.fireSound = slot.fireSound;
    stats.reloadSound = slot.reloadSound;
    stats.owned = true;
    slot = stats;
    // The shop's weapon takes its kind's name in slot 0; a later slot of the same kind is told
    // apart by its slot number ("rifle_1"), so each weapon object has a name of its own.
    for (size_t i = 1; i < player.weapons.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (player.weapons[i].name == player.weapons[j].name) {
                // With three slots all named "rifle", slot 1 becomes "rifle_1" and slot 2,
                // matching slot 0, becomes "rifle_2". The break keeps a slot from getting a second
                // suffix.
                player.weapons[i].name += "_" + std::to_string(i);
                break;
            }
    return carried;
}

// Cuts only a last part made wholly of digits: "rifle_1" gives "rifle", while "rifle", "rifle_"
// and "rifle_long" come back whole.
std::string weapon_kind(const std::string& object_name) {
    const size_t cut = object_name.find_last_of('_');
    if (cut == std::string::npos || cut + 1 == object_name.size()) return object_name;
    for (size_t i = cut + 1; i < object_name.size(); ++i)
        if (object_name[i] < '0' || object_name[i] > '9') return object_name;
    return object_name.substr(0, cut);
}

LevelShops build_level_shops(Engine& e, const ShopTables& shop, SceneObject& hud, InGameGUI& gui,
                             SceneObject& success) {
    LevelShops out;
    out.store = &build_item_store(e, hud, shop, "store_panel");
    // The coin packs open over the store, which stays open (and the level paused) beneath them.
    Button& coins_button = shop_button(e, *out.store, "CoinsButton", "GET COINS", {1.0f, 0.0f},
                                       {-130, 60}, {200, 70}, nullptr, {});
    out.coins = &build_coin_packs(e, hud, shop, "nec_panel");
    // The door lives on the button's own object, so the button is made without a target and bound
    // to "open" once the door exists.
    auto& door = coins_button.object().add<panel_door>();
    door.to = out.coins;
    door.back = out.store;
    coins_button.on_click.add(Binding::to(door, "open"));
    out.store->get<store_selection>()->nec_panel = out.coins;

    SceneObject& gift = ui::fill(e, hud, "gift_panel");
    ui::image(gift, {0, 0, 0, 0.75f});
    gift.add<Animator>();
    auto& crate_box = gift.add<GiftPanelController>();
    text(e, gift, "Title", "A GIFT FOR THE WIN", {0.5f, 0.5f}, {0, 220}, {900, 70}, 48, gold);
    SceneObject& crate = ui::rect(e, gift, "Crate", {0.5f, 0.5f}, {0, 30}, {260, 220});
    ui::image(crate, colour_from_bytes(120, 84, 44));
    text(e, crate, "Lid", "SUPPLY CRATE", {0.5f, 1.0f}, {0, -40}, {240, 64}, 24);
    crate.add<Animator>().set_enabled(false);
    crate_box.Crate = &crate;
    // Without tables the controller keeps its own default time.
    if (shop.data) crate_box.time = shop.data->gift_time;
    shop_button(e, gift, "OkButton", "OK", {0.5f, 0.5f}, {0, -160}, {260, 90}, &gui,
                "GiftOkPressed", &gift);
    out.gift = &gift;

    Button& open_gift =
        shop_button(e, success, "GiftButton", "GIFT", {0, 0}, {120, 60}, {180, 70}, nullptr, {});
    auto& gift_door = open_gift.object().add<panel_door>();
    gift_door.to = &gift;
    open_gift.on_click.add(Binding::to(gift_door, "open"));

    // Hidden only after all the wiring above is done; the doors hold pointers to these panels.
    for (SceneObject* o : {out.store, out.coins, out.gift})
        o->set_active(false);
    return out;
}

namespace {

// A null table leaves the store's own deals and prices in place.
void use_table(ClassicStore& s, const ClassicStoreTable* table) {
    if (!table) return;
    s.medi_pack_deal = table->medic_packs;
    s.medi_prices = table->medic_prices;
    s.air_strike_pack_deal = table->air_strike_packs;
    s.air_strike_prices = table->air_strike_prices;
}

} // namespace

// Outside a development build neither the stores nor their buttons are made. Both stores sit on
// `referee` and are told apart by type and by is_game_play.
void build_classic_stores(Engine& e, const ShopTables& shop, SceneObject& referee,
                          SceneObject& play, SceneObject& success, SceneObject& fail) {
    if (!Application::is_development_build()) return;
    auto& running = referee.add<store>();
    running.is_game_play = true;
    auto& ended = referee.add<store1>();
    ended.is_game_play = false;
    if (shop.data) {
        const ClassicStoreTable* table = shop.data->classic_store("store");
        use_table(running, table);
        // The armour price is optional in the table, and only the store used during play takes it.
        if (table && table->armour_price) running.armour_price = *table->armour_price;
        use_table(ended, shop.data->classic_store("store1"));
    }
    shop_button(e, play, "ClassicStoreButton", "CLASSIC STORE", {0.0f, 1.0f}, {130, -290},
                {240, 56}, &running, "open_store");
    // The success and fail buttons open the same `ended` store.
    for (SceneObject* panel : {&success, &fail})
        shop_button(e, *panel, "ClassicStoreButton", "CLASSIC STORE", {0.0f, 0.0f}, {170, 150},
                    {260, 70}, &ended, "open_store");
}

// `shops.store` must already be set, as build_level_shops leaves it.
void finish_level_shops(const LevelShops& shops, SceneObject& loading) {
    if (auto* store = shops.store->get<store_selection>()) store->loading_panel = &loading;
}

} // namespace th
