#pragma once
// The clip-size pips of one weapon: pip i (from 0) shows while i <= the saved clip level, and
// the upgrade button with the next price while the level is below the highest.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>
#include <vector>

namespace th {

class TextLabel;

class clip_size_controller : public Behaviour {
    TH_BEHAVIOUR(clip_size_controller)
  public:
    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;
    Handle<TextLabel> upgrade_price_text;
    ObjectHandle upgrade_btn;
    /// Pips indexed from 0.
    std::vector<ObjectHandle> blips;
    /// Entry k: the price of raising the clip size to level k.
    std::vector<int> upgrade_prices;
    /// The weapon number as text.
    std::string weapon_name;

    /// Shows the pips, the button and its price from the saved level.
    void refresh();

  protected:
    void on_created() override;
    void on_shown() override;
};

} // namespace th
