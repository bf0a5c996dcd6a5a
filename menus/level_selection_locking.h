#pragma once
// The level grid on one page, slots 1 to 40: every level up to the highest one the player may
// start is open and shows its number, the current (highest open) one pulses, the rest show a
// lock. Rebuilt from "levels_unlocked" each time the panel is shown.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class level_selection_locking : public Behaviour {
    TH_BEHAVIOUR(level_selection_locking)
  public:
    /// Slots on the page.
    static constexpr int slots = 40;

    // Set in the scene: entries 1 to 40 (entry 0 holds no slot). Each open slot carries a
    // `LevelUnlockedHandler` and a pulsing `ClipAnimation`.
    std::vector<ObjectHandle> unlocked_levels;
    std::vector<ObjectHandle> locked_levels;

    // Run-time.
    int mission_selected = 0;
    int levels_unlocked = 1;

  protected:
    void on_shown() override;
};

} // namespace th
