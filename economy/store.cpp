/*
 * Gives the shared ClassicStore its packs and prices and adds an armour row to what it draws. The
 * engine callbacks first fill in the saved keys, then read the chosen armour, then draw on each
 * frame. The row is drawn and handled in one place, draw_more, which calls buy_armour when its
 * button reports a press; the purchase is written to the saved keys, and the next draw reads them
 * back.
 */
#include "economy/store.h"

#include "economy/coin_purse.h"
#include "menus/menu_sound.h"
#include "menus/saved_keys.h"
#include "platform/core/log.h"

namespace th {

TH_OPERATIONS(store, {"open_store", &store::open_store},
              {"make_game_play_false", &store::make_game_play_false})

store::store() : ClassicStore(*this, "store") {
    // Pack sizes and prices pair up by position: the second entry is 3 kits for 325 coins.
    medi_pack_deal = {1, 3, 5};
    medi_prices = {250, 325, 400};
    air_strike_pack_deal = {1, 3, 5};
    air_strike_prices = {250, 325, 400};
}

void store::on_created() {
    const std::pair<std::string_view, int> first[] = {
        {keys::total_coins.text, 0},      {keys::air_strike_count.text, 4},
        {keys::medic_pack_count.text, 2}, {keys::armour_selected.text, -1},
        {keys::armour_equipped.text, 0},  {keys::rate_us_pressed.text, 0}};
    // Present keys are left alone, so a returning player keeps coins and counts.
    for (const auto& [key, value] : first)
        if (!Prefs::has(key)) Prefs::set_int(key, value);
    // Comes after the loop, so the keys above exist before the base store does its own start work.
    created();
}

void store::on_first_frame() {
    armour_type_euiped = keys::armour_selected.read();
}
void store::on_frame() {
    draw();
}
void store::open_store() {
    open();
}
void store::make_game_play_false() {
    is_game_play = false;
}

void store::draw_more(ImmediateUi& ui) {
    const Colour card = colour_from_bytes(34, 44, 36);
    ui.box("Armour", {340, 550, 900, 110}, card);
    ui.caption("ArmourCaption", {360, 550, 300, 110}, "ARMOUR",
               {32, {1, 1, 1, 1}, TextAlignment::middle_left});
    // Armour already on is not sold again: the player would pay for nothing.
    if (keys::armour_equipped.read() == 1) {
        ui.caption("ArmourEquipped", {900, 570, 300, 70}, "EQUIPPED",
                   {30, colour_from_bytes(214, 168, 58)});
        return;
    }
    ui.label("ArmourPrice", {680, 550, 200, 110}, std::to_string(armour_price), {34, {1, 1, 1, 1}});
    if (ui.button("ArmourBuyButton", {940, 570, 240, 70}, "BUY", colour_from_bytes(70, 88, 54),
                  {28, colour_from_bytes(236, 232, 214)}))
        buy_armour();
}

void store::buy_armour() {
    send_to_main_camera("Click");
    const std::optional<int> balance = CoinPurse::balance("classic store, armour");
    if (!balance) return;
    total_coins = *balance;
    // A negative price would pass the balance check below and add coins: 100 - (-50) is 150.
    if (armour_price < 0) {
        log_error("classic store, armour: the price {} cannot be paid; nothing is bought",
                  armour_price);
        return;
    }
    // A balance equal to the price is enough: 325 coins buy armour at 325 and leave 0.
    if (*balance < armour_price) {
        show_not_enough_propmt = true;
        return;
    }
    // The one armour this store sells is number 0.
    Prefs::set_together({{std::string(keys::total_coins.text), *balance - armour_price},
                         {std::string(keys::armour_selected.text), 0},
                         {std::string(keys::armour_equipped.text), 1}});
    // The saved key is read into this field only on the first frame, so the field is set by hand
    // here.
    armour_type_euiped = 0;
    send_to_main_camera("play_equip_sound");
    bought();
}

} // namespace th
