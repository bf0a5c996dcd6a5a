#pragma once
// A one-shot clip: each time its object appears it cross-fades to the clip `anim_name`, then hides
// the object once the clip's length has passed in game time (a muzzle flash, a burst).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>

namespace th {

class ClipAnimation;

class on_enable_anim : public Behaviour {
    TH_BEHAVIOUR(on_enable_anim)
  public:
    Handle<ClipAnimation> anim;
    std::string anim_name = "fired_anim_1";

  protected:
    void on_created() override;
    void on_shown() override;

  private:
    Routine hide_after(float seconds);
};

} // namespace th
