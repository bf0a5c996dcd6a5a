#pragma once
// A bindable cross-fade: `fade_in` cross-fades the object's clip animation to `anim_name`.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>

namespace th {

class ClipAnimation;

class fade : public Behaviour {
    TH_BEHAVIOUR(fade)
  public:
    Handle<ClipAnimation> anim;
    std::string anim_name;

    /// Cross-fades the animation to the clip `anim_name`.
    void fade_in();

  protected:
    void on_created() override;
};

} // namespace th
