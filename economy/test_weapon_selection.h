#pragma once
// A development screen for the weapon shop: when it starts it logs the weapon choice as the
// levels will get it ("Weapon no = ", "clip size = ", "damage = ", "zoom = "), and while
// `weapon_selection::is_weapon_selection` is false it draws three 100 x 100 buttons down the left
// edge: "select_weapon_selection" shows its weapon menu, "load_prev scene" loads the scene
// "weapon_selection" and "next scene" loads this screen's scene "test_weapon_selection" again.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/immediate_ui.h"

namespace th {

class test_weapon_selection : public Behaviour {
    TH_BEHAVIOUR(test_weapon_selection)
  public:
    test_weapon_selection();

    /// The weapon menu the first button shows.
    ObjectHandle weapon_menu;

  protected:
    void on_created() override;
    void on_first_frame() override;
    void on_frame() override;

  private:
    ImmediateUi ui_;
};

} // namespace th
