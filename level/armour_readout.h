#pragma once
// The HUD's armour beside the health: the armour the player went into the level with (which
// sets his hit points), as a whole number rounded up.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class FPSPlayer;
class TextLabel;

class ArmourReadout : public Behaviour {
    TH_BEHAVIOUR(ArmourReadout)
  public:
    // Set in the scene.
    Handle<FPSPlayer> player;
    Handle<TextLabel> value;

  protected:
    void on_frame() override;
};

} // namespace th
