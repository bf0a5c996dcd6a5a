/*
 * Keeps the card on screen apart from the stored choice. Paging only moves current_weapon, through
 * show_only, while set_game_data_values commits the shown weapon and its levels to game_data.
 * Showing the panel goes the other way first: activate_weapon turns the stored choice into the
 * shown card, and the commit then follows. Buying and playing commit as well; back leaves the
 * stored choice alone.
 */
#include "economy/weapon_selection.h"

#include "economy/coin_purse.h"
#include "level/game_manager.h"
#include "level/show_values.h"
#include "menus/game_data.h"
#include "menus/menu_sound.h"
#include "menus/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/text_label.h"

#include <string>

namespace th {

// An operation name takes one kind of argument, so the numbered form of the next button is
// bound as "next_weapon_btn_click_to".
TH_OPERATIONS(weapon_selection, {"activate_weapon", &weapon_selection::activate_weapon},
              {"set_game_data_values", &weapon_selection::set_game_data_values},
              {"next_weapon_btn_click",
               static_cast<void (weapon_selection::*)()>(&weapon_selection::next_weapon_btn_click)},
              {"next_weapon_btn_click_to", static_cast<void (weapon_selection::*)(int)>(
                                               &weapon_selection::next_weapon_btn_click)},
              {"prev_weapon_btn_click", &weapon_selection::prev_weapon_btn_click},
              {"buy_weapon", &weapon_selection::buy_weapon},
              {"upgrade_btn_pressed", &weapon_selection::upgrade_btn_pressed},
              {"next_pressed", &weapon_selection::next_pressed},
              {"back_pressed", &weapon_selection::back_pressed},
              {"set_prev_panel", &weapon_selection::set_prev_panel},
              {"disable_all", &weapon_selection::disable_all},
              {"show_total_coins", &weapon_selection::show_total_coins})

bool weapon_selection::is_weapon_selection = false;

namespace {
void set_shown(const ObjectHandle& o, bool shown) {
    if (SceneObject* p = o.get()) p->set_active(shown);
}
void click() {
    send_to_main_camera("Click");
}
} // namespace

void weapon_selection::on_created() {
    ads_obj = object().engine().find_with_tag("ads_obj");
    // Entry 0 is not a weapon, so 5 cards make weapon 4 the last one. The number is worked out
    // once, at creation.
    total_weapons = static_cast<int>(guns.size()) - 1;
}

void weapon_selection::on_shown() {
    ads_obj = object().engine().find_with_tag("ads_obj");
    show_values::refresh_all(object().engine());
    // The order matters: activate_weapon sets current_weapon from the stored choice, and
    // set_game_data_values writes current_weapon back. The other way round, the card left from an
    // earlier visit would replace the choice.
    activate_weapon();
    set_game_data_values();
}

// The blip list may be shorter than the card list; cards without a blip are still switched. The
// number is recorded even if no card matches it, so callers bring it into range first.
void weapon_selection::show_only(int n) {
    for (size_t i = 0; i < guns.size(); ++i) {
        set_shown(guns[i], static_cast<int>(i) == n);
        if (i < guns_activated_blip.size())
            set_shown(guns_activated_blip[i], static_cast<int>(i) == n);
    }
    current_weapon = n;
}

void weapon_selection::activate_weapon() {
    game_data* choice = game_data::Instance();
    // Without game_data the panel starts on weapon 1.
    int a = choice ? choice->ist_weapon_no() : 1;
    if (a >= static_cast<int>(guns.size())) {
        log_info("guns number is wrongly selected");
        a = 1;
    } else if (a <= 0) {
        a = 1;
    }
    show_only(a);
}

void weapon_selection::set_game_data_values() {
    game_data* choice = game_data::Instance();
    if (!choice) return;
    choice->ist_weapon_no(current_weapon);
    // The levels belong to current_weapon, so this must run after the card has been settled;
    // paging alone leaves the earlier weapon's levels in game_data.
    choice->ist_clip_size = keys::weapon_clipsize.read(current_weapon);
    choice->ist_damage = keys::weapon_damage.read(current_weapon);
    choice->zoom = keys::weapon_zoom.read(current_weapon);
}

void weapon_selection::next_weapon_btn_click() {
    int n = current_weapon + 1;
    // With 4 weapons, next on weapon 4 gives 5 and wraps to 1, stepping over entry 0.
    if (n > total_weapons) n = 1;
    show_only(n);
    click();
}

void weapon_selection::next_weapon_btn_click(int wep_no) {
    int n = wep_no;
    if (n > total_weapons) n = 1;
    if (n < 1) {
        // Not a weapon either: weapon 1 rather than the never-selected entry 0.
        log_info("weapon number {} is below the first weapon; showing weapon 1", wep_no);
        n = 1;
    }
    show_only(n);
    click();
}

void weapon_selection::prev_weapon_btn_click() {
    int n = current_weapon - 1;
    // From weapon 1 the step gives 0, which is no weapon, so the last one is shown.
    if (n < 1) n = total_weapons;
    show_only(n);
    click();
}

void weapon_selection::buy_weapon(SceneObject* price_label) {
    const std::string shop = "weapon shop, weapon " + std::to_string(current_weapon);
    TextLabel* label = price_label ? price_label->get_in_children<TextLabel>() : nullptr;
    // The price is taken from the label object passed in, so that label has to belong to the
    // weapon now shown.
    const std::optional<int> price = CoinPurse::price_of(label, shop);
    // The balance is asked for only once a price has been read; if either is missing, the press
    // ends with just the click.
    const std::optional<int> coins = price ? CoinPurse::balance(shop) : std::nullopt;
    if (price && coins) {
        if (*coins >= *price) {
            // Ownership and its price are saved together: a kill in between neither gives the
            // weapon away nor takes the coins for nothing.
            Prefs::set_together({{std::string(keys::weapons_unlocked(current_weapon)), 1},
                                 {std::string(keys::total_coins.text), *coins - *price}});
            // The choice must change before activate_weapon runs, because that reads it to pick
            // the card. Otherwise the panel would jump from the weapon just bought back to the one
            // chosen before.
            if (game_data* choice = game_data::Instance()) choice->ist_weapon_no(current_weapon);
            disable_all();
            activate_weapon();
            set_game_data_values();
            show_values::refresh_all(object().engine());
        } else if (SceneObject* short_of = not_enough_coinobj.get()) {
            // The coin panel is shown and told where to return before this panel hides. If no such
            // panel is set, the shop stays open.
            short_of->set_active(true);
            object().engine().send_message(*short_of, "set_prev_panel", &object());
            object().set_active(false);
        }
    }
    click();
}

void weapon_selection::upgrade_btn_pressed(int num) {
    // The upgrade panel reads this number when it is shown, so it has to be stored before
    // upgrade_panel is switched on below.
    GameManager::weapon_upgrade_no = num;
    object().set_active(false);
    set_shown(upgrade_panel, true);
    click();
}

void weapon_selection::next_pressed() {
    // Commits the shown card before the loading starts, so the level gets the weapon on screen
    // even if the player only paged to it.
    set_game_data_values();
    object().set_active(false);
    if (SceneObject* loading = loading_panel.get()) {
        loading->set_active(true);
        object().engine().send_message(*loading, "start_loading", std::string("1"));
    }
    click();
}

void weapon_selection::back_pressed() {
    object().set_active(false);
    set_shown(back_panel, true);
    click();
}

void weapon_selection::set_prev_panel(SceneObject* panel) {
    back_panel = panel;
}

// Leaves the blips and current_weapon as they are; buy_weapon calls activate_weapon straight
// afterwards to bring a card back.
void weapon_selection::disable_all() {
    for (const ObjectHandle& g : guns)
        set_shown(g, false);
}

void weapon_selection::show_total_coins() {
    show_values::refresh_all(object().engine());
}

} // namespace th
