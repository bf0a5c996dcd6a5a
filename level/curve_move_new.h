#pragma once
// The slide-in mover that holds still only while the game's own full-screen interstitial shows
// (see SlideMover).
#include "level/slide_mover.h"

namespace th {

class CurveMoveNew : public SlideMover {
    TH_BEHAVIOUR(CurveMoveNew)
  protected:
    bool frozen() const override;
};

} // namespace th
