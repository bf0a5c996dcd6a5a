#pragma once
// The slide-in mover that also holds still while its rate panel (`RATE_PANEL`, when set) shows,
// besides the game's own full-screen interstitial (see SlideMover).
#include "level/slide_mover.h"

namespace th {

class curveMove : public SlideMover {
    TH_BEHAVIOUR(curveMove)
  public:
    ObjectHandle RATE_PANEL;

  protected:
    bool frozen() const override;
};

} // namespace th
