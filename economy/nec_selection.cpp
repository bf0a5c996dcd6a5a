/*
 * Passes presses on the coin-pack panel to the ad object as messages; no coins are added here. The
 * pack buttons share buy(), which names this panel to the ad object before naming the pack. OK
 * shows whatever panel prev_panel holds, then hides this one.
 */
#include "economy/nec_selection.h"

#include "menus/menu_sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(nec_selection, {"set_prev_panel", &nec_selection::set_prev_panel},
              {"ok_pressed", &nec_selection::ok_pressed},
              {"buy_coins_pack_one", &nec_selection::buy_coins_pack_one},
              {"buy_coins_pack_two", &nec_selection::buy_coins_pack_two},
              {"buy_coins_pack_three", &nec_selection::buy_coins_pack_three},
              {"buy_coins_pack_fourth", &nec_selection::buy_coins_pack_fourth},
              {"buy_coins_pack_fifth", &nec_selection::buy_coins_pack_fifth},
              {"remove_ads", &nec_selection::remove_ads},
              {"assign_values", &nec_selection::assign_values})

void nec_selection::on_first_frame() {
    ads_obj = object().engine().find_with_tag("ads_obj");
}

SceneObject* nec_selection::find_ads() {
    // Looks again while the handle is empty, so a press before the first frame, or an ad object
    // that appears later, still works.
    if (!ads_obj) ads_obj = object().engine().find_with_tag("ads_obj");
    return ads_obj.get();
}

void nec_selection::set_prev_panel(SceneObject* obj) {
    prev_panel = obj;
}

void nec_selection::ok_pressed() {
    if (SceneObject* p = prev_panel.get()) p->set_active(true);
    object().set_active(false);
    send_to_main_camera("Click");
}

void nec_selection::buy(const char* log_line, const char* message) {
    log_info("{}", log_line);
    if (SceneObject* ads = find_ads()) {
        // The panel goes first: PurchaseStore::buy_pack() reads pack sizes and prices from the
        // panel it was last given, and buys nothing without one.
        object().engine().send_message(*ads, "get_callback_gameobject", &object());
        object().engine().send_message(*ads, message);
    }
}

void nec_selection::buy_coins_pack_one() {
    buy("pack one", "buy_cash_pack_1");
}
void nec_selection::buy_coins_pack_two() {
    buy("pack two", "buy_cash_pack_2");
}
void nec_selection::buy_coins_pack_three() {
    buy("pack three", "buy_cash_pack_3");
}
void nec_selection::buy_coins_pack_fourth() {
    buy("pack fourth", "buy_cash_pack_4");
}
void nec_selection::buy_coins_pack_fifth() {
    buy("pack fifth", "buy_cash_pack_5");
}

void nec_selection::remove_ads() {
    if (SceneObject* ads = find_ads()) object().engine().send_message(*ads, "buy_remove_ads");
}

void nec_selection::assign_values() {
    // Filling first gives the labels their text even when no ad object is found.
    fill_labels();
    if (SceneObject* ads = find_ads()) object().engine().send_message(*ads, "get_values_of_coins");
}

void nec_selection::fill_labels() {
    // The shorter list sets the end: with five labels and three counts, labels 3 and 4 keep their
    // old text.
    for (size_t i = 0; i < pack_coins_text_fields.size() && i < coins_count.size(); ++i)
        if (TextLabel* t = pack_coins_text_fields[i].get())
            t->text = std::to_string(coins_count[i]);
    for (size_t i = 0; i < pack_price_text_fields.size() && i < buy_prices.size(); ++i)
        if (TextLabel* t = pack_price_text_fields[i].get()) t->text = buy_prices[i];
}

} // namespace th
