/*
 * Gives the shared ClassicStore its own packs, prices and first key values, and passes the engine
 * callbacks and the two named operations on to it.
 */
#include "economy/store1.h"

#include "menus/saved_keys.h"

namespace th {

TH_OPERATIONS(store1, {"open_store", &store1::open_store},
              {"make_game_play_false", &store1::make_game_play_false})

store1::store1() : ClassicStore(*this, "store1") {
    medi_pack_deal = {1, 3, 5};
    medi_prices = {500, 800, 1000};
    air_strike_pack_deal = {1, 3, 5};
    air_strike_prices = {500, 800, 1000};
}

void store1::on_created() {
    const std::pair<std::string_view, int> first[] = {{keys::total_coins.text, 0},
                                                      {keys::air_strike_count.text, 1},
                                                      {keys::medic_pack_count.text, 1},
                                                      {keys::armour_selected.text, -1},
                                                      {keys::armour_equipped.text, 0}};
    // The class store seeds these keys too, with other counts, and present keys are skipped, so
    // whichever is created first decides: 1 air strike from here, 4 from there.
    for (const auto& [key, value] : first)
        if (!Prefs::has(key)) Prefs::set_int(key, value);
    created();
}

void store1::on_frame() {
    draw();
}
void store1::open_store() {
    open();
}
void store1::make_game_play_false() {
    is_game_play = false;
}

} // namespace th
