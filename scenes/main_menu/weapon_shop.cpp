// The weapon shop of the main menu: the selection panel with one card per weapon (name, base
// numbers, upgrade bars, locked, owned and chosen state, price and buy button) and the upgrade
// panel with one row per stat (bar, next price, upgrade button) for each weapon.
#include "economy/bar_fill.h"
#include "economy/clip_size_controller.h"
#include "economy/guns.h"
#include "economy/inventory.h"
#include "economy/weapon_selection.h"
#include "economy/weapons_upgrade.h"
#include "platform/kit/weapon_family.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_icon.h"
#include "scenes/main_menu/shop_panels.h"
#include "scenes/menu_style.h"

#include <fmt/format.h>

namespace th {

namespace {

using namespace menu_style;

/// A horizontal bar: a dark back and a gold fill; returns the fill.
Image& stat_bar(Engine& e, SceneObject& parent, glm::vec2 offset, glm::vec2 size) {
    // The back is the full length of the bar and the fill is stretched over it, so the share
    // filled is set by the fill amount alone and the layout never changes.
    SceneObject& back = ui::rect(e, parent, "Bar", {0.5f, 0.5f}, offset, size);
    ui::image(back, colour_from_bytes(20, 24, 22)).pointer_target = false;
    SceneObject& fill = ui::fill(e, back, "Fill");
    Image& bar = ui::image(fill, gold);
    bar.pointer_target = false;
    bar.fill_method = FillMethod::horizontal;
    // Starts empty; the caller hands the returned image to the component that keeps the stat.
    bar.set_fill_amount(0.0f);
    ui::fill_in_reading_order(fill);
    return bar;
}

/// The weapon as it is held in play, on its own, turning in the left of a card or page; its
/// silhouette (data/icons/weapon_N.svg) stands in until its model is read.
void weapon_picture(Engine& e, SceneObject& card, const ShopWeapon& w, glm::vec2 size) {
    // The offset of half the width plus 10 leaves a 10 unit gap at the card's left edge: a picture
    // 290 wide is centred at 155 and runs from 10 to 300.
    SceneObject& picture = model_picture(e, card, held_weapon_model(weapon_family(w.stats)),
                                         {0.0f, 0.5f}, {size.x * 0.5f + 10.0f, 0}, size, "hands");
    UiIcon& silhouette = ui::icon(picture, "weapon_" + std::to_string(w.number));
    // The margin centres the silhouette across the width. For a size of 290 by 300 the side is 290
    // * 0.7 = 203 and the margin (290 - 203) / 2 = 43.5.
    silhouette.side = std::min(size.x, size.y) * 0.7f;
    silhouette.margin = (size.x - silhouette.side) * 0.5f;
}

/// How far right of a card's middle its numbers stand, clear of the weapon's picture.
constexpr float card_shift = 150.0f;

void weapon_card(Engine& e, SceneObject& panel, const ShopData& data, const ShopWeapon& w,
                 weapon_selection& shop) {
    // The card is 780 wide for its numbers plus 300 for the picture, 1080 in all. Content 780 wide
    // centred at card_shift runs from -240 to 540, which leaves -540 to -240 on the left for the
    // picture.
    SceneObject& c = ui::rect(e, panel, "Weapon" + std::to_string(w.number), {0.5f, 0.5f}, {0, 0},
                              {780 + 2 * card_shift, 430});
    framed_card(c);
    auto& lock = c.add<guns>();
    lock.this_weapon_no = w.number;
    weapon_picture(e, c, w, {2 * card_shift - 10, 300});
    text(e, c, "Name", w.name, {0.5f, 1.0f}, {card_shift, -40}, {460, 60}, 40,
         gold); // clear of the chosen tag
    // The base numbers: damage, magazine and range, each under its caption.
    const WeaponSettings& s = w.stats;
    // The {:g} format drops trailing zeros, so a damage of 35.0 reads "35" and 0.5 stays "0.5".
    const struct {
        const char* name;
        const char* caption;
        std::string value;
    } numbers[] = {{"Damage", "DAMAGE", fmt::format("{:g}", s.damage)},
                   {"Magazine", "MAGAZINE", std::to_string(s.magazine)},
                   {"Range", "RANGE", fmt::format("{:g}", s.range)}};
    // Three boxes 240 apart, centred on card_shift: x is -90, 150 and 390. Each is 230 wide, which
    // leaves a gap of 10.
    float x = card_shift - 240.0f;
    for (const auto& n : numbers) {
        SceneObject& box = ui::rect(e, c, n.name, {0.5f, 1.0f}, {x, -105}, {230, 44});
        text(e, box, "Caption", n.caption, {0.0f, 0.5f}, {70, 0}, {140, 40}, 20, text_dim);
        ui::label(ui::rect(e, box, "Value", {1.0f, 0.5f}, {-40, 0}, {80, 40}), n.value, 24,
                  text_light);
        x += 240.0f;
    }
    // Rows step down by 50 from 70: 70, 20, -30, -80. The fourth ends at -100, just above the
    // owned and locked strip, whose top is at -105; a fifth would run into it.
    float y = 70.0f;
    for (const UpgradeTrack& u : data.upgrades) {
        SceneObject& row =
            ui::rect(e, c, "Stat_" + u.stat, {0.5f, 0.5f}, {card_shift, y}, {700, 40});
        text(e, row, "Caption", u.label, {0.0f, 0.5f}, {90, 0}, {180, 36}, 24);
        // The stat name and weapon number together say which upgrade the bar shows. The inventory
        // on the upgrade page is given the same pair, so the two must stay in step.
        auto& bar = row.add<bar_fill>();
        bar.inventory_name = u.stat;
        bar.weapon_number = w.number;
        bar.final_value = u.final_value;
        bar.bar_image = &stat_bar(e, row, {90, 0}, {460, 22});
        y -= 50.0f;
    }

    // Owned and Locked fill the same rectangle, so only one of them should show at a time. Both
    // are handed to the guns component below.
    SceneObject& owned = ui::rect(e, c, "Owned", {0.5f, 0.0f}, {card_shift, 60}, {780, 100});
    text(e, owned, "State", "OWNED", {0.0f, 0.5f}, {150, 0}, {240, 50}, 32, olive);
    shop_button(e, owned, "UpgradeButton", "UPGRADE", {1.0f, 0.5f}, {-150, 0}, {240, 70}, &shop,
                "upgrade_btn_pressed", w.number);
    SceneObject& locked = ui::rect(e, c, "Locked", {0.5f, 0.0f}, {card_shift, 60}, {780, 100});
    ui::image(locked, locked_grey).pointer_target = false;
    text(e, locked, "State", "LOCKED", {0.0f, 0.5f}, {120, 0}, {200, 50}, 30, text_dim);
    SceneObject& price = ui::rect(e, locked, "Price", {0.5f, 0.5f}, {-20, 0}, {180, 50});
    ui::label(price, std::to_string(w.price), 34, gold);
    ui::icon(price, "coins").margin = 0.0f;
    // The price object goes along as the argument of buy_weapon, so it has to exist before the
    // button is made.
    Button& buy = shop_button(e, locked, "BuyButton", "BUY", {1.0f, 0.5f}, {-130, 0}, {200, 70},
                              &shop, "buy_weapon", &price);
    buy.object().get<Image>()->colour = gold;
    press_sound(buy, "play_buy_sound");
    // The tag starts at 540 - 80 - 70 = 390 from the card's middle, and the name ends at 150 + 230
    // = 380. Widening either one makes them overlap.
    SceneObject& chosen = ui::rect(e, c, "Chosen", {1.0f, 1.0f}, {-80, -30}, {140, 40});
    ui::image(chosen, gold).pointer_target = false;
    ui::caption(chosen, "CHOSEN", 22, backdrop);
    lock.locked_obj = &locked;
    lock.unlocked_obj = &owned;
    lock.chosen_obj = &chosen;
    // Cards are appended in table order behind the blank entry 0, so the first weapon's card lands
    // at index 1.
    shop.guns.emplace_back(&c);
}

void upgrade_page(Engine& e, SceneObject& panel, const ShopData& data, const ShopWeapon& w,
                  weapons_upgrade& upgrades) {
    // The page is 1200 wide. Its rows are 860 wide around card_shift, from -280 to 580, clear of
    // the picture that ends at -300.
    SceneObject& page = ui::rect(e, panel, "Weapon" + std::to_string(w.number), {0.5f, 0.5f},
                                 {0, -10}, {900 + 2 * card_shift, 440});
    framed_card(page);
    weapon_picture(e, page, w, {2 * card_shift - 10, 300});
    text(e, page, "Name", w.name, {0.5f, 1.0f}, {card_shift, -40}, {800, 60}, 44, gold);
    // Rows 80 high stand at 70, -30 and -130. A fourth at -230 would cross the page's bottom edge
    // at -220.
    float y = 70.0f;
    for (const UpgradeTrack& u : data.upgrades) {
        SceneObject& row =
            ui::rect(e, page, "Stat_" + u.stat, {0.5f, 0.5f}, {card_shift, y}, {860, 80});
        text(e, row, "Caption", u.label, {0.0f, 0.5f}, {90, 0}, {170, 40}, 26);
        // Each row has its own inventory, so a press on its button concerns this stat of this
        // weapon only. The coin pack panel is not set here: build_menu_shops walks the finished
        // upgrade panel and gives it to each inventory it finds.
        auto& stat = row.add<inventory>();
        stat.inventory_name = u.stat;
        stat.weapon_number = w.number;
        stat.final_value = u.final_value;
        stat.upgrade_prices = u.prices;
        stat.bar_image = &stat_bar(e, row, {-90, 0}, {320, 26});
        stat.upgrade_price_text =
            &text(e, row, "Price", "", {1.0f, 0.5f}, {-290, 0}, {160, 40}, 28, gold);
        ui::icon(stat.upgrade_price_text->object(), "coins").margin = 0.0f;
        Button& upgrade = shop_button(e, row, "UpgradeButton", "UPGRADE", {1.0f, 0.5f}, {-105, 0},
                                      {190, 64}, &stat, "upgrade_pressed");
        press_sound(upgrade, "play_upgrade_sound");
        stat.upgrade_btn = &upgrade.object();
        // The pips depend on this exact stat name; a track under another name gets only its bar.
        if (u.stat == "clipsize") {
            // The magazine's level as pips above its bar.
            auto& pips = row.add<clip_size_controller>();
            pips.weapon_number = w.number;
            pips.final_value = u.final_value;
            // Pips run left to right from -230 in steps of 36, the last at -86, and blips keeps
            // that order. At 30 above the row's middle they clear the bar, which reaches up to 13.
            for (int i = 0; i < 5; ++i) {
                SceneObject& pip = ui::rect(e, row, "Pip" + std::to_string(i), {0.5f, 0.5f},
                                            {-230.0f + 36.0f * i, 30}, {24, 10});
                ui::image(pip, text_light).pointer_target = false;
                pips.blips.emplace_back(&pip);
            }
        }
        y -= 100.0f;
    }
    upgrades.guns.emplace_back(&page);
}

} // namespace

// Both panels, their controllers and their Back buttons are made before the tables are checked.
// build_menu_shops dereferences out.weapons and out.upgrade either way, and the player needs a way
// out of a panel that shows only the error. Hiding the panels is left to build_menu_shops.
void build_weapon_shop(Engine& e, SceneObject& canvas, const ShopTables& shop, SceneObject& back,
                       MenuShops& out) {
    SceneObject& p = shop_panel(e, canvas, "WeaponSelection", "ARMOURY");
    SceneObject& u = shop_panel(e, canvas, "WeaponUpgrade", "UPGRADE WEAPON");
    out.weapons = &p;
    out.upgrade = &u;
    // The controllers come before the buttons because each button binds to one of them as its
    // target.
    auto& selection = p.add<weapon_selection>();
    auto& upgrades = u.add<weapons_upgrade>();
    selection.back_panel = &back;
    selection.upgrade_panel = &u;
    upgrades.weapons_selection_panel = &p;
    shop_button(e, p, "BackButton", "BACK", {0.0f, 0.0f}, {130, 60}, {200, 70}, &selection,
                "back_pressed");
    shop_button(e, u, "BackButton", "BACK", {0.0f, 0.0f}, {130, 60}, {200, 70}, &upgrades,
                "back_pressed");
    if (!shop.data) {
        shop_error(e, p, shop.error);
        shop_error(e, u, shop.error);
        return;
    }
    const ShopData& data = *shop.data;
    // Entry 0 of the cards and pages is never selected.
    SceneObject& none = ui::fill(e, p, "Weapon0");
    none.set_active(false);
    selection.guns.emplace_back(&none);
    // The dots need a blank entry 0 as well, so that a card and its dot share an index.
    selection.guns_activated_blip.emplace_back();
    SceneObject& none_page = ui::fill(e, u, "Weapon0");
    none_page.set_active(false);
    upgrades.guns.emplace_back(&none_page);

    SceneObject& blips = ui::rect(e, p, "Blips", {0.5f, 0.0f}, {0, 125}, {600, 24});
    // Centres the row of dots, 40 apart: with 5 weapons first is -80 and the dots stand at -80,
    // -40, 0, 40 and 80. The position comes from the weapon's number, so the row is centred only
    // when numbers run from 1 without gaps.
    const float first = -20.0f * static_cast<float>(data.weapons.size() - 1);
    for (const ShopWeapon& w : data.weapons) {
        weapon_card(e, p, data, w, selection);
        SceneObject& dot_back =
            ui::rect(e, blips, "Dot" + std::to_string(w.number), {0.5f, 0.5f},
                     {first + 40.0f * static_cast<float>(w.number - 1), 0}, {18, 18});
        ui::image(dot_back, steel).pointer_target = false;
        // The gold dot lies over the steel one, so hiding it leaves the steel dot in place. Only
        // the gold one goes to the selection.
        SceneObject& dot = ui::fill(e, dot_back, "Shown");
        ui::image(dot, gold).pointer_target = false;
        selection.guns_activated_blip.emplace_back(&dot);
    }
    for (const ShopWeapon& w : data.weapons)
        upgrade_page(e, u, data, w, upgrades);

    ui::mirror_in_rtl(shop_button(e, p, "PrevButton", "<", {0.0f, 0.5f}, {55, 0}, {80, 170},
                                  &selection, "prev_weapon_btn_click")
                          .object(),
                      true);
    ui::mirror_in_rtl(shop_button(e, p, "NextButton", ">", {1.0f, 0.5f}, {-55, 0}, {80, 170},
                                  &selection, "next_weapon_btn_click")
                          .object(),
                      true);
    // Play binds to the selection, which gets its loading screen later, from finish_menu_shops.
    Button& play = shop_button(e, p, "PlayButton", "PLAY", {1.0f, 0.0f}, {-150, 60}, {240, 80},
                               &selection, "next_pressed");
    play.object().get<Image>()->colour = gold;
    // Relies on the button keeping its caption in a child called "Text" with a TextLabel; neither
    // lookup is checked for null. The dark backdrop colour keeps caption and icon readable on
    // gold.
    play.object().child("Text")->get<TextLabel>()->colour = backdrop;
    ui::icon(play.object(), "play", backdrop);
    // Play takes the shown weapon into the level: it is equipped.
    press_sound(play, "play_equip_sound");
}

} // namespace th
