#pragma once
// Plays the clip of the audio source on its own object from the start, whatever the sound
// settings say.
#include "platform/core/behaviour.h"

namespace th {

class FooterSound : public Behaviour {
    TH_BEHAVIOUR(FooterSound)
  public:
    /// Plays the source's clip from its start.
    void PLaySound();
};

} // namespace th
