#pragma once
// The frame-rate readout of development runs: every `updateInterval` seconds of game time the
// label on its object shows the mean frame rate of the frames since, as "59.94 FPS", red below
// 10, yellow below 30, green from 30. A release run hides the label; a frozen game (time scale 0)
// counts nothing.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class TextLabel;

class HUDFPS : public Behaviour {
    TH_BEHAVIOUR(HUDFPS)
  public:
    double updateInterval = 1.0;

    // Run-time.
    double accum = 0.0;
    double frames = 0.0;
    double timeleft = 0.0;

  protected:
    void on_first_frame() override;
    void on_frame() override;

  private:
    Handle<TextLabel> label_;
};

} // namespace th
