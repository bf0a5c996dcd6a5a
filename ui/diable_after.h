#pragma once
// Hides its own object `disable_after` seconds of game time after each time it appears (a paused
// game holds the count).
#include "platform/core/behaviour.h"

namespace th {

class diable_after : public Behaviour {
    TH_BEHAVIOUR(diable_after)
  public:
    float disable_after = 1.5f;

    /// Hides the object (the delayed call).
    void disable();

  protected:
    void on_shown() override;
};

} // namespace th
