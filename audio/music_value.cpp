/*
 * Only picks the music key and global; reading, storing and slider updates all happen in
 * VolumeSlider.
 */
#include "audio/music_value.h"

#include "audio/game_manager1.h"

namespace th {

TH_OPERATIONS(music_value, {"set_value", &music_value::set_value},
              {"on_slider_change", &music_value::on_slider_change})

music_value::music_value() : VolumeSlider(keys::music_value, GameManager1::music_volume) {}

} // namespace th
