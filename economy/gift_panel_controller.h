#pragma once
// The gift panel: each showing shows the crate and opens it `time` seconds of game time later
// (the panel's own animation stops, the crate's starts).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class GiftPanelController : public Behaviour {
    TH_BEHAVIOUR(GiftPanelController)
  public:
    /// The crate, with its own animation.
    ObjectHandle Crate;
    /// Seconds of game time before the crate opens.
    float time = 1.0f;

    /// Switches this panel's animation off and the crate's on.
    void OpenCrate();

  protected:
    void on_shown() override;
};

} // namespace th
