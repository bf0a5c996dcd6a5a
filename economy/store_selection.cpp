/*
 * Runs the item store from its button operations, with the saved keys as the source of truth and
 * three counters as working copies. Creation settles is_game_play, which showing then uses to
 * decide whether to stop time. Showing also picks the tab and loads the counters through
 * get_count_of_items. A completed purchase saves its result and calls get_count_of_items again, so
 * the labels and the next purchase start from the new numbers.
 */
#include "economy/store_selection.h"

#include "economy/coin_purse.h"
#include "economy/purchase_meta.h"
#include "level/game_manager.h"
#include "level/show_values.h"
#include "level/store_item_controller.h"
#include "menus/menu_sound.h"
#include "menus/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

#include <string>

namespace th {

TH_OPERATIONS(store_selection, {"get_count_of_items", &store_selection::get_count_of_items},
              {"panel_active_click", &store_selection::panel_active_click},
              {"button_active_click", &store_selection::button_active_click},
              {"buy_medic_pack", &store_selection::buy_medic_pack},
              {"buy_air_strike_pack", &store_selection::buy_air_strike_pack},
              {"buy_armour_pack", &store_selection::buy_armour_pack},
              {"play_btn_pressed", &store_selection::play_btn_pressed},
              {"back_pressed", &store_selection::back_pressed},
              {"Hide_Banner", &store_selection::Hide_Banner},
              {"set_prev_panel", &store_selection::set_prev_panel},
              {"prev_panel_rec", &store_selection::prev_panel_rec})

namespace {
void set_shown(const ObjectHandle& o, bool shown) {
    if (SceneObject* p = o.get()) p->set_active(shown);
}
// Hides the whole list before showing one entry. A number outside the list leaves everything
// hidden: with 3 entries, both -1 and 3 show nothing.
void only(const std::vector<ObjectHandle>& list, int no) {
    for (const ObjectHandle& o : list)
        set_shown(o, false);
    if (no >= 0 && static_cast<size_t>(no) < list.size())
        set_shown(list[static_cast<size_t>(no)], true);
}
void click() {
    send_to_main_camera("Click");
}
} // namespace

// One number indexes all three lists, so opening on tab 1 also puts the item highlight on entry 1.
void store_selection::reset_tabs() {
    only(highlight_btn, active_panel_no);
    only(active_panel, active_panel_no);
    only(highlight_panel, active_panel_no);
}

void store_selection::on_created() {
    // The showing of the first activation runs right after this; the start work is done there
    // too, so both orders of the rules give the same result.
    is_game_play = object().engine().find_with_tag("Player") != nullptr;
}

void store_selection::on_shown() {
    reset_tabs();
    if (is_game_play) Time::set_scale(0.0f);
    get_count_of_items();
}

// Sets the scale to 1 whether or not on_shown stopped time; a different scale from before the
// store opened is not brought back.
void store_selection::on_hidden() {
    Time::set_scale(1.0f);
}

void store_selection::get_count_of_items() {
    // buy_pack adds to these copies and buy_armour_pack pays from them, so they must be read again
    // after each write to the keys.
    total_coins = keys::total_coins.read();
    total_medi_pack = keys::medic_pack_count.read();
    total_air_strike_pack = keys::air_strike_count.read();
    Engine& e = object().engine();
    show_values::refresh_all(e);
    if (is_game_play)
        if (SceneObject* holder = e.find_with_tag(store_item_controller::tag))
            if (auto* items = holder->get<store_item_controller>())
                items->calculate_variable_values();
}

// Leaves active_panel_no as it is, so the next showing opens on the preset tab and not on the one
// last clicked. The item highlights stay unchanged too.
void store_selection::panel_active_click(int no) {
    only(highlight_btn, no);
    only(active_panel, no);
    click();
}

void store_selection::button_active_click(int no) {
    only(highlight_panel, no);
    click();
}

// Does not hide the store itself, so in a level time stays stopped while the coin packs are open.
// The message hands over this object as the panel to come back to.
void store_selection::open_coin_packs() {
    if (SceneObject* nec = nec_panel.get()) {
        nec->set_active(true);
        object().engine().send_message(*nec, "set_prev_panel", &object());
    }
}

void store_selection::buy_pack(SceneObject* button, bool medic) {
    const char* item = medic ? "medic kits" : "air strikes";
    const purchase_meta* meta = button ? button->get<purchase_meta>() : nullptr;
    if (!meta) {
        log_error("item store: the {} button has no pack; nothing is bought", item);
        click();
        return;
    }
    const std::string shop = std::string("item store, ") + item;
    const std::optional<int> balance = CoinPurse::balance(shop);
    // The price goes through CoinPurse as text, under the same shop name as the balance. If either
    // result is empty, nothing is bought.
    const std::optional<int> price = CoinPurse::price(std::to_string(meta->price), shop);
    if (balance && price && meta->number_of_items >= 0) {
        total_coins = *balance;
        if (*balance < *price) {
            open_coin_packs();
        } else {
            // The count held comes from the counter and not from the key: with 2 kits held, a pack
            // of 3 saves 5. The counter must therefore match the key when a purchase starts.
            const int had = medic ? total_medi_pack : total_air_strike_pack;
            total_coins = *balance - *price;
            // The pack and its price are saved together, so a kill in between loses neither.
            Prefs::set_together(
                {{std::string(keys::total_coins.text), total_coins},
                 {std::string(medic ? keys::medic_pack_count.text : keys::air_strike_count.text),
                  had + meta->number_of_items}});
            // Reads back what was just saved, which also brings the counts up to date for the next
            // purchase.
            get_count_of_items();
        }
    } else if (meta->number_of_items < 0) {
        // This branch reports only a negative pack size; a missing balance or price with a valid
        // size ends here without a message from this method.
        log_error("item store: a pack of {} {} cannot be sold; nothing is bought",
                  meta->number_of_items, item);
    }
    click();
}

void store_selection::buy_medic_pack(SceneObject* button) {
    buy_pack(button, true);
}
void store_selection::buy_air_strike_pack(SceneObject* button) {
    buy_pack(button, false);
}

void store_selection::buy_armour_pack(SceneObject* button) {
    const purchase_meta* meta = button ? button->get<purchase_meta>() : nullptr;
    if (!meta) {
        log_error("item store: the armour button has no price; nothing is bought");
        click();
        return;
    }
    // The balance as last read (on showing or after the last purchase) is what armour is paid
    // from; a damaged one buys nothing.
    if (total_coins < 0 || total_coins > CoinPurse::max_balance || meta->price < 0) {
        log_error("item store, armour: balance {} or price {} is out of range; nothing is bought",
                  total_coins, meta->price);
    } else if (total_coins < meta->price) {
        open_coin_packs();
    } else {
        // With 500 coins and a price of 325, 175 is saved together with the armour keys.
        // total_coins itself changes only when get_count_of_items reads the key back.
        Prefs::set_together({{std::string(keys::total_coins.text), total_coins - meta->price},
                             {std::string(keys::armour_selected.text), 0},
                             {std::string(keys::armour_equipped.text), 1}});
        get_count_of_items();
    }
    click();
}

void store_selection::play_btn_pressed() {
    Engine& e = object().engine();
    if (!is_game_play) {
        if (SceneObject* loading = loading_panel.get()) {
            loading->set_active(true);
            e.send_message(*loading, "start_loading", std::string("1"));
        }
        object().set_active(false);
    } else {
        const std::vector<GameManager*> referees = e.find_objects_of_type<GameManager>();
        // A scene without a GameManager counts as not ended, and with several only the first one
        // found is asked.
        const bool ended = !referees.empty() && referees.front()->is_game_ended();
        if (ended) {
            // The store is hidden before the loading panel is shown and told to start; hiding is
            // what sets the time scale back to 1, through on_hidden.
            object().set_active(false);
            if (SceneObject* loading = loading_panel.get()) {
                loading->set_active(true);
                e.send_message(*loading, "start_loading_loaded");
            }
        } else {
            // The level is still running, so nothing is loaded: the earlier panel comes back and
            // hiding the store lets time go on.
            set_shown(prev_panel, true);
            object().set_active(false);
        }
    }
    click();
}

void store_selection::back_pressed() {
    set_shown(prev_panel, true);
    object().set_active(false);
    if (is_game_play) Hide_Banner();
    click();
}

void store_selection::Hide_Banner() {
    if (SceneObject* ads = object().engine().find_with_tag("ads_obj"))
        object().engine().send_message(*ads, "Hide_Banner");
}

void store_selection::set_prev_panel(SceneObject* obj) {
    prev_panel = obj;
}
// Kept apart from prev_panel: back and play return to prev_panel and do not look at this one.
void store_selection::prev_panel_rec(SceneObject* obj) {
    prev_panel_for_header = obj;
}

} // namespace th
