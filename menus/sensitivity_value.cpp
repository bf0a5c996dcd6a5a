/*
 * Keeps the slider and the saved sen_value in step: being shown or starting puts the saved value
 * on the slider, and a slider change is saved first and then read back through set_value.
 */
#include "menus/sensitivity_value.h"

#include "menus/saved_keys.h"
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace th {

TH_OPERATIONS(sensitivity_value, {"set_value", &sensitivity_value::set_value},
              {"on_slider_change", &sensitivity_value::on_slider_change})

void sensitivity_value::on_shown() {
    set_value();
}

void sensitivity_value::on_first_frame() {
    set_value();
}

float sensitivity_value::saved_look_speed() {
    if (!keys::sen_value.exists()) return 1.0f;
    const float v = keys::sen_value.read();
    // clamp would pass a NaN through unchanged, so it is caught first.
    return std::isnan(v) ? 1.0f : std::clamp(v, lowest, highest);
}

void sensitivity_value::set_value() {
    Slider* slider = sen_slider.get();
    if (keys::sen_value.exists()) {
        if (slider) slider->set_value(keys::sen_value.read() * 0.5f);
    } else {
        keys::sen_value.write(1.0f);
        if (slider) slider->set_value(0.5f);
    }
}

void sensitivity_value::on_slider_change() {
    const Slider* slider = sen_slider.get();
    if (!slider) return;
    keys::sen_value.write(std::clamp(slider->value() * 2.0f, lowest, highest));
    // Reading back moves the slider to what was saved: at 0.02 the limits save 0.1, and the slider
    // goes to 0.05.
    set_value();
}

} // namespace th
