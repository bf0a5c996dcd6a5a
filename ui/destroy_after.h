#pragma once
// Destroys its own object `destroy_time` seconds of game time after its first frame (effects
// that clear themselves away).
#include "platform/core/behaviour.h"

namespace th {

class destroy_after : public Behaviour {
    TH_BEHAVIOUR(destroy_after)
  public:
    int destroy_time = 2;

  protected:
    void on_first_frame() override;

  private:
    Routine destroy_later();
};

} // namespace th
