#pragma once
// What the two classic item stores (`store` and `store1`) share: drawn in immediate mode every
// frame while `is_store_selected` is set, over the whole screen, from a 1280 x 800 design. The
// first frame drawn pauses the game; the store shows the coin balance, a back button (time runs
// again, the store closes), a play button while `is_game_play` is false (time runs again, the
// store closes and its own object is sent "start_play"), and three medic-kit and three
// air-strike packs: pack i gives entry i of the pack sizes for entry i of the prices. A purchase
// short of coins raises `show_not_enough_propmt`, a darkened not-enough-coins picture over the
// store until its OK button; one that goes through rereads the counts and, in a level, sends
// "refresh_values" to the store's own object.
#include "platform/ui/immediate_ui.h"

#include <string>
#include <vector>

namespace th {

class Behaviour;

class ClassicStore {
  public:
    /// The store is drawn (and the game paused) while this is set; cleared when created.
    bool is_store_selected = false;
    /// In a running level: no play button.
    bool is_game_play = false;
    std::vector<int> medi_pack_deal;
    std::vector<int> medi_prices;
    std::vector<int> air_strike_pack_deal;
    std::vector<int> air_strike_prices;
    /// The not-enough-coins picture covers the store until its OK button.
    bool show_not_enough_propmt = false;
    /// The balance and counts as last read.
    int total_coins = 0;
    int total_medic = 0;
    int total_air_strike = 0;

    virtual ~ClassicStore() = default;

    /// Overwrites the two cached counts (a level telling the store its own).
    void set_count_ingame(int medic, int air);
    /// Reads the balance and the counts.
    void read_counts();

  protected:
    ClassicStore(Behaviour& self, std::string name);

    /// Sets up the store as created: closed, and the layer's words translated.
    void created();
    /// One frame of the store: drawn while selected, else nothing.
    void draw();
    /// Opens the store: it draws from the next frame and pauses on the first one drawn.
    void open();
    /// Buys pack `i` of medic kits or air strikes.
    void buy_pack(bool medic, int i);
    /// Tells the store's object what changed after a purchase, in a level.
    void bought();

    /// What a store adds below the packs (the armour of `store`).
    virtual void draw_more(ImmediateUi&) {}

    Behaviour& self_;
    ImmediateUi ui_;

  private:
    void draw_packs(bool medic, float y);
    void draw_not_enough();
    void close();

    bool paused_ = false;
};

} // namespace th
