#include "audio/volume_slider.h"

#include <algorithm>

namespace th {

void VolumeSlider::set_value() {
    // 0.5 here, not the key's read default of 0: a slider shown before the first-run pass starts
    // the player at half volume.
    constexpr float first_value = 0.5f;
    float value = first_value;
    if (key_.exists())
        value = key_.read();
    else
        key_.write(first_value);
    // Placed without the value-changed event, which would only store the same value again.
    if (Slider* slider = sen_slider.get()) slider->set_value_without_event(value);
    global_ = value;
}

void VolumeSlider::on_slider_change() {
    Slider* slider = sen_slider.get();
    if (!slider) return;
    key_.write(std::clamp(slider->value(), 0.0f, 1.0f));
    set_value();
}

void VolumeSlider::on_shown() {
    set_value();
}

void VolumeSlider::on_first_frame() {
    set_value();
}

void VolumeSlider::on_frame() {
    Slider* slider = sen_slider.get();
    if (!slider || !key_.exists()) return;
    const float saved = key_.read();
    if (slider->value() != saved) slider->set_value_without_event(saved);
}

} // namespace th
