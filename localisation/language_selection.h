#pragma once
// The language chooser's page and swipes. The page number is kept in "SelLangPanel" (1 when
// absent); the page buttons store it again and click, and a horizontal swipe of the first finger
// presses them: a swipe to the right goes back a page, to the left forward. The chooser shows
// every language on one page, so the number stays as stored.
#include "platform/core/behaviour.h"

#include <glm/glm.hpp>

namespace th {

class language_selection : public Behaviour {
    TH_BEHAVIOUR(language_selection)
  public:
    /// The chooser's page.
    int count = 1;
    glm::vec2 firstPressPos{0.0f};
    glm::vec2 secondPressPos{0.0f};
    glm::vec2 currentSwipe{0.0f};

    /// Stores `num` as the chooser's page.
    void _set_pref_value(int num);
    /// Stores the page and clicks.
    void next_Store_btn_click();
    /// Stores the page and clicks.
    void prev_Store_btn_click();
    /// Follows the first finger: a horizontal swipe presses the previous or next page button.
    void Swipe();

  protected:
    void on_shown() override;
    void on_frame() override { Swipe(); }
};

} // namespace th
