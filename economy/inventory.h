#pragma once
// One upgradable stat of one weapon on the upgrade panel: its saved level, a bar filled to
// level x 0.2, and an upgrade button whose price label shows the next level's price, or
// "UPGRADED" at the highest level (the button is hidden then).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>
#include <vector>

namespace th {

class Image;
class TextLabel;

class inventory : public Behaviour {
    TH_BEHAVIOUR(inventory)
  public:
    /// "clipsize", "damage" or "zoom".
    std::string inventory_name;
    int weapon_number = 1;
    /// Level written when the key is absent.
    int initial_value = 1;
    /// Highest level.
    int final_value = 3;
    Handle<TextLabel> upgrade_price_text;
    ObjectHandle upgrade_btn;
    /// Optional: shown when coins are short.
    ObjectHandle not_enough_coinobj;
    Handle<Image> bar_image;
    /// Entry k: the price of raising the stat to level k.
    std::vector<int> upgrade_prices;
    /// The saved key "weapon_" n "_" stat, built when created.
    std::string weapon_name;
    /// The level the next purchase sets.
    int next_invent_no = 0;

    /// Shows the saved level on the bar, and the next price or "UPGRADED".
    void fill_bar();
    /// Buys the next level for the shown price when the coins suffice; else shows the
    /// not-enough panel.
    void upgrade_pressed();

  protected:
    void on_created() override;
    void on_shown() override;
};

} // namespace th
