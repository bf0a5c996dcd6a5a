/*
 * Loads a float setting, holds it within its limits and mirrors it in a slider; a move saves the
 * slider's value before the read-out follows.
 */
#include "menus/setting_slider.h"

#include "platform/prefs/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace th {

TH_OPERATIONS(SettingSlider, {"on_slider_change", &SettingSlider::on_slider_change})

float SettingSlider::value() const {
    const float v = Prefs::has(key) ? Prefs::get_float(key, default_value) : default_value;
    // A NaN or infinite saved value gives the default, which is not clamped; min and max keep the
    // bounds ordered for clamp.
    return std::isfinite(v) ? std::clamp(v, std::min(lowest, highest), std::max(lowest, highest))
                            : default_value;
}

void SettingSlider::on_shown() {
    const float v = value();
    if (Slider* s = slider.get()) {
        // The range is the scene's; holding the value into a new one would save it unasked.
        s->set_value_without_event(v);
    }
    show(v);
}

void SettingSlider::on_slider_change() {
    const Slider* s = slider.get();
    if (!s) return;
    Prefs::set_float(key, s->value());
    show(s->value());
}

void SettingSlider::show(float v) {
    // Halves round away from zero: 2.5 shows 3.
    if (TextLabel* t = readout.get()) t->text = std::to_string(static_cast<int>(std::lround(v)));
}

} // namespace th
