#pragma once
// The HUD's ammunition: the rounds in the current weapon's magazine, big, and its reserve beside
// them ("∞": every reload refills the magazine from an endless supply), and "RELOADING" while
// the weapon reloads.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class PlayerWeapons;
class TextLabel;

class AmmoReadout : public Behaviour {
    TH_BEHAVIOUR(AmmoReadout)
  public:
    /// What the reserve reads: there is no end to it.
    static constexpr const char* endless = "/ \u221e";

    // Set in the scene.
    Handle<PlayerWeapons> weapons;
    Handle<TextLabel> rounds;
    Handle<TextLabel> reserve;
    /// Shown while the weapon reloads.
    ObjectHandle reloading;

  protected:
    void on_frame() override;
};

} // namespace th
