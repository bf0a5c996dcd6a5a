#pragma once
// What the music and the effects volume sliders share: the slider, the saved volume key and the
// run's global volume are kept in line. `music_value` and `sound_value` differ only in their key
// and global. While it is on screen the slider shows the saved volume, so the channel's on/off
// button, which writes 0 or 1 to the key, moves it too (a switched-off music shows 0); the
// global volume is left as the slider last set it.
#include "menus/saved_keys.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/slider.h"

namespace th {

class VolumeSlider : public Behaviour {
  public:
    /// The slider (range 0 to 1); set in the scene.
    Handle<Slider> sen_slider;

    /// Reads the key (writing 0.5 to it first when absent) and puts the slider and the global
    /// volume at that value.
    void set_value();
    /// The slider's value-changed handler: stores its value held between 0 and 1, then
    /// `set_value`.
    void on_slider_change();

  protected:
    VolumeSlider(const keys::FloatKey& key, float& global) : key_(key), global_(global) {}
    void on_shown() override;
    void on_first_frame() override;
    void on_frame() override;

  private:
    const keys::FloatKey& key_;
    float& global_;
};

} // namespace th
