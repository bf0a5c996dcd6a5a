#pragma once
// The lock display of the three mission buttons: mission i opens once "levels_unlocked" reaches
// i missions' worth of levels (40 each). Also the rule both level grids use to count the open
// levels of a mission.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class mission_sel_locking : public Behaviour {
    TH_BEHAVIOUR(mission_sel_locking)
  public:
    /// Levels in one mission.
    static constexpr int levels_in_mission = 40;

    // Set in the scene: entries 0, 1 and 2.
    std::vector<ObjectHandle> mission_unlocked;
    std::vector<ObjectHandle> mission_locked;

    // Run-time.
    /// "levels_unlocked" as read when shown.
    int levels_unlocked = 0;

    /// Open level slots of mission `mission` when the highest level the player may start is
    /// `unlocked`: the remainder in the mission the player is in, none in later missions, and
    /// `unlocked` itself (every slot) in earlier ones.
    static int open_count(int unlocked, int mission);

  protected:
    void on_shown() override;
};

} // namespace th
