#pragma once
// A scripted check of a health bar: 2 s after it starts it sends the bar 70, 3 s later 35 and
// 5 s after that 0, in game time.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class tester : public Behaviour {
    TH_BEHAVIOUR(tester)
  public:
    // Set in the scene.
    /// The health bar under test (answers "change_health").
    ObjectHandle health_bar_obj;

    // Run-time.
    int health = 0;

    /// The routine of the three steps.
    Routine first_time();

  protected:
    void on_first_frame() override;

  private:
    void send(int value);
};

} // namespace th
