#pragma once
// Keeps its object's audio source muted while the channel is switched off and its global volume
// is at 0 or below. A music source also takes the music switch at creation and at its first
// frame.
//
// "Audio" is an old master switch for the effects that no part of the game writes any more. Where
// an installation still holds it, creation and the first frame set `GameManager1.isSoundMute` to
// whether it is "yes", and an effects source follows it too; where it is absent (every real
// installation), they leave `isSoundMute` as "Sound" set it.
#include "platform/core/behaviour.h"

namespace th {

class AudioPause : public Behaviour {
    TH_BEHAVIOUR(AudioPause)
  public:
    /// A music source when set, an effects source when clear; set in the scene.
    bool isMusic = false;

  protected:
    void on_created() override;
    void on_first_frame() override;
    void on_frame() override;

  private:
    void apply_switches();
};

} // namespace th
