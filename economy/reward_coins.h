#pragma once
// The reward panel of the main menu: it covers the menu panel a reward is told on, hiding it,
// and OK shows that panel again.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class reward_coins : public Behaviour {
    TH_BEHAVIOUR(reward_coins)
  public:
    ObjectHandle main_menu_panel;
    ObjectHandle setting_menu_panel;
    ObjectHandle level_selection_panel;
    ObjectHandle character_Selection;
    /// Not used.
    ObjectHandle nec_panel;
    ObjectHandle prev_panel;
    ObjectHandle ads_obj;

    void set_prev_panel(SceneObject* obj);
    /// Hides this panel and shows the one it covered.
    void ok_pressed();
    void Show_Banner(int type);
    void Hide_Banner();

  protected:
    void on_shown() override;
};

} // namespace th
