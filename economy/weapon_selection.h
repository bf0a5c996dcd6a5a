#pragma once
// The weapon-selection panel of the weapon shop: one weapon card at a time, paged forward and
// back with wrapping, a buy button for a locked weapon, the upgrade panel of a weapon, and play,
// which makes the shown weapon the choice and loads the level. The choice reaches the level
// through `game_data` and the saved key "weapon_sel_1".
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class weapon_selection : public Behaviour {
    TH_BEHAVIOUR(weapon_selection)
  public:
    /// Number of the last weapon: entries of `guns` - 1 (4 before the panel is created).
    int total_weapons = 4;
    /// The weapon number shown.
    int current_weapon = 1;
    ObjectHandle ads_obj;
    /// One card per weapon, indexed by weapon number; entry 0 is never selected.
    std::vector<ObjectHandle> guns;
    /// The indicator of the shown weapon, same indexing.
    std::vector<ObjectHandle> guns_activated_blip;
    /// Shown when coins are short; it is told "set_prev_panel" with this panel.
    ObjectHandle not_enough_coinobj;
    ObjectHandle loading_panel;
    /// The panel back returns to.
    ObjectHandle back_panel;
    ObjectHandle upgrade_panel;
    /// Never set; read by the test screen only.
    static bool is_weapon_selection;

    /// Shows the stored choice (weapon 1 when it is 0 or beyond the cards).
    void activate_weapon();
    /// Makes the shown weapon the choice and copies its three upgrade levels to `game_data`.
    void set_game_data_values();
    /// Shows the next weapon, wrapping to 1 after the last.
    void next_weapon_btn_click();
    /// Shows weapon `wep_no`; a number above the last weapon shows weapon 1.
    void next_weapon_btn_click(int wep_no);
    /// Shows the previous weapon, wrapping to the last before 1.
    void prev_weapon_btn_click();
    /// Buys the shown weapon for the price on `price_label` (an object with a text label).
    void buy_weapon(SceneObject* price_label);
    /// Opens the upgrade panel on weapon `num`.
    void upgrade_btn_pressed(int num);
    /// Makes the shown weapon the choice and loads the level.
    void next_pressed();
    /// Returns to `back_panel`.
    void back_pressed();
    /// Remembers the panel back returns to.
    void set_prev_panel(SceneObject* panel);
    /// Hides every card.
    void disable_all();
    /// Refreshes every value label.
    void show_total_coins();

  protected:
    void on_created() override;
    void on_shown() override;

  private:
    void show_only(int n);
};

} // namespace th
