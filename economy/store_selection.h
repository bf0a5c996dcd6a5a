#pragma once
// The item store: tabs of medic kits, air strikes and armour, sold in packs whose size and price
// sit on each buy button (`purchase_meta`). Too few coins opens the coin-pack panel over it. In
// a level it pauses the game from the moment it shows until it is hidden, and its play button
// goes back to the level (or reloads a level whose deferred end has come); in the main menu play
// loads the level. Leaving it always lets time run again.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class store_selection : public Behaviour {
    TH_BEHAVIOUR(store_selection)
  public:
    ObjectHandle nec_panel;
    ObjectHandle loading_panel;
    /// True when the store runs inside a level (an object tagged "Player" exists at its start).
    bool is_game_play = false;
    int total_coins = 0;
    int total_medi_pack = 0;
    int total_air_strike_pack = 0;
    /// One highlight per tab button.
    std::vector<ObjectHandle> highlight_btn;
    /// One content panel per tab.
    std::vector<ObjectHandle> active_panel;
    /// One highlight per item button.
    std::vector<ObjectHandle> highlight_panel;
    ObjectHandle prev_panel;
    ObjectHandle prev_panel_for_header;
    /// The tab to open on; set by the main menu before it shows the store.
    int active_panel_no = 0;

    /// Reads the balance and counts, refreshes the value labels and, in a level, the level's
    /// consumables.
    void get_count_of_items();
    /// Shows tab `no` only.
    void panel_active_click(int no);
    /// Shows item highlight `no` only.
    void button_active_click(int no);
    /// Buys the medic-kit pack of the pressed button.
    void buy_medic_pack(SceneObject* button);
    /// Buys the air-strike pack of the pressed button.
    void buy_air_strike_pack(SceneObject* button);
    /// Buys armour for the price of the pressed button.
    void buy_armour_pack(SceneObject* button);
    /// Plays: loads the level from the menu, reloads an ended level, or returns to a running one.
    void play_btn_pressed();
    /// Returns to the panel the store was opened from.
    void back_pressed();
    /// Asks the ad object to hide the banner.
    void Hide_Banner();
    void set_prev_panel(SceneObject* obj);
    void prev_panel_rec(SceneObject* obj);

  protected:
    void on_created() override;
    void on_shown() override;
    void on_hidden() override;

  private:
    void reset_tabs();
    void buy_pack(SceneObject* button, bool medic);
    void open_coin_packs();
};

} // namespace th
