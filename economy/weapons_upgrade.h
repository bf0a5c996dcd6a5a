#pragma once
// The weapon shop's upgrade panel: one sub-panel of upgradable stats per weapon, the one shown
// handed over in `GameManager.weapon_upgrade_no`.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class weapons_upgrade : public Behaviour {
    TH_BEHAVIOUR(weapons_upgrade)
  public:
    int current_weapon = 1;
    /// One upgrade sub-panel per weapon, indexed by weapon number.
    std::vector<ObjectHandle> guns;
    /// The selection panel back returns to.
    ObjectHandle weapons_selection_panel;

    /// Shows sub-panel `num` only (entry 1, logged, when `num` is beyond the list).
    void activate_weapon(int num);
    /// Hides every sub-panel and this panel, and shows the selection panel.
    void back_pressed();
    /// Refreshes every value label.
    void show_total_coins();

  protected:
    void on_shown() override;
};

} // namespace th
