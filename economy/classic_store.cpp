/*
 * Sells packs of medic kits and air strikes for coins on a screen that is submitted anew at each
 * draw(), where a button's return value triggers its action on the spot. open() loads the saved
 * counts and lets draw() show the store; close() hides it and sets time running. A purchase goes
 * from draw_packs() to buy_pack(), which saves the new balance and count, and then to bought(),
 * which reads them back for display.
 */
#include "economy/classic_store.h"

#include "economy/coin_purse.h"
#include "localisation/language_changer_manager.h"
#include "menus/menu_sound.h"
#include "menus/saved_keys.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace th {

namespace {

const Colour backdrop = colour_from_bytes(16, 22, 18);
const Colour card = colour_from_bytes(34, 44, 36);
const Colour olive = colour_from_bytes(70, 88, 54);
const Colour gold = colour_from_bytes(214, 168, 58);
const Colour light = colour_from_bytes(236, 232, 214);
const Colour dim = colour_from_bytes(160, 160, 150);

void click() {
    send_to_main_camera("Click");
}

} // namespace

ClassicStore::ClassicStore(Behaviour& self, std::string name) : self_(self), ui_(std::move(name)) {}

void ClassicStore::created() {
    is_store_selected = false;
    // The manager is looked up at each call, so it may be absent when the store is created; until
    // it exists, the key itself is shown.
    ui_.translate = [](const std::string& key) {
        Language_Changer_Manager* words = Language_Changer_Manager::Instance();
        return words ? words->GetText(key) : key;
    };
    read_counts();
}

// Changes only the counts in memory. A later open() replaces them with the saved ones, while
// buy_pack() adds to whatever they hold and saves the sum.
void ClassicStore::set_count_ingame(int medic, int air) {
    total_medic = medic;
    total_air_strike = air;
}

void ClassicStore::read_counts() {
    total_coins = keys::total_coins.read();
    total_medic = keys::medic_pack_count.read();
    total_air_strike = keys::air_strike_count.read();
}

void ClassicStore::open() {
    is_store_selected = true;
    paused_ = false;
    show_not_enough_propmt = false;
    read_counts();
}

void ClassicStore::close() {
    // Time goes back to normal speed, not to whatever scale was in force before the store opened.
    Time::set_scale(1.0f);
    is_store_selected = false;
    show_not_enough_propmt = false;
}

void ClassicStore::draw() {
    ui_.begin(self_.object());
    if (is_store_selected) {
        // Stops time once per opening, at the first draw; open() clears the flag so that the next
        // opening stops it again.
        if (!paused_) {
            paused_ = true;
            Time::set_scale(0.0f);
        }
        ui_.box("Background", {0, 0, 1280, 800}, backdrop);
        ui_.caption("Title", {340, 20, 600, 90}, "CLASSIC STORE", {56, gold});
        ui_.box("CoinsBox", {960, 30, 290, 70}, card);
        ui_.caption("CoinsCaption", {975, 30, 120, 70}, "COINS",
                    {24, dim, TextAlignment::middle_left});
        ui_.label("Coins", {1090, 30, 150, 70}, std::to_string(total_coins),
                  {34, gold, TextAlignment::middle_right});
        draw_packs(true, 130);
        draw_packs(false, 340);
        draw_more(ui_);
        if (ui_.button("BackButton", {40, 690, 240, 84}, "BACK", olive, {32, light})) {
            close();
            click();
        }
        // Offered only outside play. Closing comes before the message, so time is already running
        // when start_play is sent.
        if (!is_game_play &&
            ui_.button("PlayButton", {1000, 690, 240, 84}, "PLAY", gold, {32, backdrop})) {
            close();
            click();
            self_.object().engine().send_message(self_.object(), "start_play");
        }
        // Submitted after the rest of the store, as it is meant to cover it.
        if (show_not_enough_propmt) draw_not_enough();
    }
    ui_.end();
}

void ClassicStore::draw_packs(bool medic, float y) {
    const char* item = medic ? "Medic" : "AirStrike";
    const std::vector<int>& deal = medic ? medi_pack_deal : air_strike_pack_deal;
    const std::vector<int>& prices = medic ? medi_prices : air_strike_prices;
    const std::string row(item);
    ui_.caption(row + "Caption", {25, y, 305, 60}, medic ? "MEDIC KITS" : "AIR STRIKES",
                {26, light});
    ui_.label(row + "Count", {40, y + 60, 260, 80},
              std::to_string(medic ? total_medic : total_air_strike), {56, gold});
    // Shows at most three packs, fewer if either list is shorter, at x = 340, 650 and 960. The ids
    // count from 1, as in MedicPack1BuyButton, but buy_pack() takes the index from 0.
    for (size_t i = 0; i < 3 && i < deal.size() && i < prices.size(); ++i) {
        const std::string id = row + "Pack" + std::to_string(i + 1);
        const float x = 340.0f + 310.0f * static_cast<float>(i);
        ui_.box(id, {x, y, 280, 190}, card);
        ui_.label(id + "Size", {x, y + 5, 280, 60}, "+" + std::to_string(deal[i]), {44, gold});
        ui_.label(id + "Price", {x, y + 65, 280, 44}, std::to_string(prices[i]), {30, light});
        if (ui_.button(id + "BuyButton", {x + 40, y + 115, 200, 64}, "BUY", olive, {28, light}))
            buy_pack(medic, static_cast<int>(i));
    }
}

void ClassicStore::draw_not_enough() {
    ui_.box("NotEnoughShade", {0, 0, 1280, 800}, {0.0f, 0.0f, 0.0f, 0.78f});
    ui_.box("NotEnoughPicture", {340, 240, 600, 320}, colour_from_bytes(90, 30, 26));
    ui_.caption("NotEnoughCaption", {360, 280, 560, 120}, "NOT ENOUGH COINS", {44, gold});
    if (ui_.button("OkButton", {520, 440, 240, 84}, "OK", olive, {32, light})) {
        show_not_enough_propmt = false;
        click();
    }
}

// Saves nothing until every check has passed. With 500 coins and 2 kits held, a pack of 3 for 200
// leaves 300 coins and 5 kits.
void ClassicStore::buy_pack(bool medic, int i) {
    const char* item = medic ? "medic kits" : "air strikes";
    const std::string shop = "classic store, " + std::string(item);
    const std::vector<int>& deal = medic ? medi_pack_deal : air_strike_pack_deal;
    const std::vector<int>& prices = medic ? medi_prices : air_strike_prices;
    click();
    if (i < 0 || static_cast<size_t>(i) >= deal.size() || static_cast<size_t>(i) >= prices.size()) {
        log_error("{}: there is no pack {}; nothing is bought", shop, i + 1);
        return;
    }
    const int size = deal[static_cast<size_t>(i)];
    const int price = prices[static_cast<size_t>(i)];
    // The balance is fetched afresh instead of relying on the total on screen; without one the
    // purchase ends here.
    const std::optional<int> balance = CoinPurse::balance(shop);
    if (!balance) return;
    total_coins = *balance;
    // A negative price would add coins. A price of 0 passes, so a pack may be free.
    if (price < 0 || size < 1) {
        log_error("{}: a pack of {} for {} coins cannot be sold; nothing is bought", shop, size,
                  price);
        return;
    }
    if (*balance < price) {
        show_not_enough_propmt = true;
        return;
    }
    // A negative count is taken as 0, so the buyer gets the whole pack.
    const int had = std::max(0, medic ? total_medic : total_air_strike);
    // Subtracting from the limit avoids overflowing had + size. Were the limit 100, holding 98 and
    // buying 5 would be refused, as 98 is above 95.
    if (had > CoinPurse::max_balance - size) {
        log_error("{}: {} more than the {} held is beyond what can be kept; nothing is bought",
                  shop, size, had);
        return;
    }
    const int now = had + size;
    // The pack and its price are saved together, so a kill in between loses neither.
    Prefs::set_together(
        {{std::string(keys::total_coins.text), *balance - price},
         {std::string(medic ? keys::medic_pack_count.text : keys::air_strike_count.text), now}});
    send_to_main_camera("play_buy_sound");
    bought();
}

void ClassicStore::bought() {
    read_counts();
    // During play, the object's own behaviours are told by name that the counts have changed.
    if (is_game_play) self_.object().engine().send_message(self_.object(), "refresh_values");
}

} // namespace th
