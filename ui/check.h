#pragma once
// Brings back the animator on its object whenever the game's own full-screen interstitial is not
// showing and something had switched the animator off.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class Animator;

class check : public Behaviour {
    TH_BEHAVIOUR(check)
  public:
    Handle<Animator> anim;

  protected:
    void on_first_frame() override;
    void on_frame() override;
};

} // namespace th
