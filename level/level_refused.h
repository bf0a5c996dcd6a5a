#pragma once
// The screen of a level that cannot start (its designer table was refused): it says why, and its
// button takes the player back to the main menu, so a broken file is never a dead end.
#include "platform/core/behaviour.h"

#include <string>

namespace th {

class LevelRefused : public Behaviour {
    TH_BEHAVIOUR(LevelRefused)
  public:
    /// Why the level cannot start, as the loader said it (file, line, field).
    std::string reason;

    /// Leaves for the main menu.
    void back_to_menu();

  protected:
    void on_created() override;
};

} // namespace th
