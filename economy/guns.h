#pragma once
// The lock display of one weapon card of the weapon shop: the locked or the owned face, and a
// "chosen" badge on the weapon the player carries into levels.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>

namespace th {

class guns : public Behaviour {
    TH_BEHAVIOUR(guns)
  public:
    int this_weapon_no = 1;
    ObjectHandle locked_obj;
    ObjectHandle unlocked_obj;
    /// Optional: shown while this weapon is the chosen one ("weapon_sel_1").
    ObjectHandle chosen_obj;
    int max_upgrade_limit = 5;
    /// The weapon number as text.
    std::string weapon_string;

    /// Shows the owned or locked face (and the chosen badge) from the saved state.
    void refresh();

  protected:
    void on_created() override;
    void on_shown() override;
};

} // namespace th
