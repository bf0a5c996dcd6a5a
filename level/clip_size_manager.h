#pragma once
// A row of bullet icons showing the clip-size level of the chosen weapon. Icon k (from 1) shows
// when k is at most the count; icon 0 is never changed. A count below the last one shown also
// shows the fired-bullet effect.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class clip_size_manager : public Behaviour {
    TH_BEHAVIOUR(clip_size_manager)
  public:
    /// The icons, icon 0 first.
    std::vector<ObjectHandle> bullets;
    /// Shown when fewer bullets are shown than before.
    ObjectHandle fired_bullet_anim;
    int last_time_bullets = 0;

    /// Shows icons 1 to `numbers` and hides the rest (icon 0 is left as it is).
    void set_bullet_active(int numbers);

  protected:
    void on_first_frame() override;
};

} // namespace th
