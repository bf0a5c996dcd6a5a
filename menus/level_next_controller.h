#pragma once
// The level grid split into pages of `LevelsInPanel` slots, with next and previous buttons and
// sideways swipes. When shown it opens the page of the current level; each page is rebuilt from
// "levels_unlocked": open levels show their number (the current one highlighted), the rest a
// lock. The page object's animation gets the trigger "next" or "pre" as the pages turn.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace th {

class level_next_controller : public Behaviour {
    TH_BEHAVIOUR(level_next_controller)
  public:
    /// Levels the pages cover together.
    static constexpr int levels_covered = 40;

    // Set in the scene.
    /// The page object (an `Animator` with the triggers "next" and "pre").
    ObjectHandle PanelToOpen;
    /// Slots of one page, entries 1 to `LevelsInPanel` (entry 0 holds no slot); each open slot
    /// carries a `LevelUnlockedHandler`.
    std::vector<ObjectHandle> unlocked_levels;
    std::vector<ObjectHandle> locked_levels;

    // Run-time.
    int level_no = 0;
    /// The page shown, from 1.
    int count = 1;
    int TotalPanels = 0;
    int LevelsInPanel = 0;
    float panel_no = 0.0f;
    glm::vec2 firstPressPos{0.0f};
    glm::vec2 secondPressPos{0.0f};
    glm::vec2 currentSwipe{0.0f};

    /// Fills page `PanelNo` from "levels_unlocked" and shows the page object.
    void CheckLoackUnlock(int PanelNo);
    /// The next page (after the last: the first).
    void next_btn_click();
    /// The previous page (before the first: the last).
    void pre_btn_click();

  protected:
    void on_shown() override;
    void on_frame() override;

  private:
    void fire(const char* trigger);
    void Swipe();
};

} // namespace th
