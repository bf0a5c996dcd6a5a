#pragma once
// The look area, on a UI element behind the controls (usually a clear full-screen image): a
// finger or the mouse dragged across it turns the view. The touch the zoom slider holds
// ("do_not_move" on the player) does not.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_handler.h"

namespace th {

class FPSPlayer;
class FPSRigidBodyWalker;

class LookPad : public Behaviour, public PointerHandler {
    TH_BEHAVIOUR(LookPad)
  public:
    Handle<FPSRigidBodyWalker> walker;
    Handle<FPSPlayer> player;

    uint8_t pointer_interest() const override { return drag; }
    void on_pointer_dragged(const PointerEvent& e) override;
};

} // namespace th
