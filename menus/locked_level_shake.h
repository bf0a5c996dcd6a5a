#pragma once
// A locked level slot answers a press with a short sideways shake, beside the lock sound, so the
// player sees the level is shut. Runs in real time: the menus may be frozen.
#include "platform/core/behaviour.h"
#include "platform/core/routine.h"

#include <glm/glm.hpp>

namespace th {

class locked_level_shake : public Behaviour {
    TH_BEHAVIOUR(locked_level_shake)
  public:
    /// Seconds the shake lasts.
    float duration = 0.35f;
    /// Greatest sideways swing in canvas units.
    float swing = 14.0f;

    /// Shakes the object (a shake already going starts over from the rest position).
    void Shake();
    /// True while shaking.
    bool shaking() const { return shaking_; }

  protected:
    void on_hidden() override;

  private:
    Routine shake();
    void settle();

    bool shaking_ = false;
    glm::vec2 rest_{0.0f};
    RoutineId routine_{};
};

} // namespace th
