#pragma once
// Turns its object toward the player: every frame a tenth of the way from its rotation to the one
// that looks at the object tagged "Player" (found at the first frame), so the turn slows as it
// closes in.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class look_at_player : public Behaviour {
    TH_BEHAVIOUR(look_at_player)
  public:
    /// The player's object (the transform the object looks at).
    ObjectHandle player;

  protected:
    void on_first_frame() override;
    void on_frame() override;
};

} // namespace th
