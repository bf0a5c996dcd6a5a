#pragma once
// The sound volume slider of the settings panel: "sound_value" and `GameManager1.sound_volume`
// follow it.
#include "audio/volume_slider.h"

namespace th {

class sound_value : public VolumeSlider {
    TH_BEHAVIOUR(sound_value)
  public:
    sound_value();
};

} // namespace th
