#pragma once
// The music volume slider of the settings panel: "music_value" and `GameManager1.music_volume`
// follow it.
#include "audio/volume_slider.h"

namespace th {

class music_value : public VolumeSlider {
    TH_BEHAVIOUR(music_value)
  public:
    music_value();
};

} // namespace th
