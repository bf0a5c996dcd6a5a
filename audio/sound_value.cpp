/*
 * Only picks the effects key and global; reading, storing and slider updates all happen in
 * VolumeSlider.
 */
#include "audio/sound_value.h"

#include "audio/game_manager1.h"

namespace th {

TH_OPERATIONS(sound_value, {"set_value", &sound_value::set_value},
              {"on_slider_change", &sound_value::on_slider_change})

sound_value::sound_value() : VolumeSlider(keys::sound_value, GameManager1::sound_volume) {}

} // namespace th
