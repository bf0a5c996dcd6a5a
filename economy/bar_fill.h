#pragma once
// A read-only stat bar of the weapon shop's cards: the saved level of one stat of one weapon,
// filled to level x 0.2 (full at level 5).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>

namespace th {

class Image;

class bar_fill : public Behaviour {
    TH_BEHAVIOUR(bar_fill)
  public:
    /// "clipsize", "damage" or "zoom".
    std::string inventory_name;
    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;
    Handle<Image> bar_image;
    /// The saved key "weapon_" n "_" stat, built when created.
    std::string weapon_name;

    /// Fills the bar from the saved level.
    void fill_bar();

  protected:
    void on_created() override;
    void on_shown() override;
};

} // namespace th
