/*
 * Fixes a real-time deadline in on_shown and has on_frame set total_time to what is left until it.
 * total_time is also the configured length, so max_time saves it and each ending puts it back.
 */
#include "ads/timer_counter.h"

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <cmath>
#include <fmt/format.h>

namespace th {

TH_OPERATIONS(timer_counter, {"fill_the_bar", &timer_counter::fill_the_bar})

void timer_counter::on_shown() {
    max_time = total_time;
    init_time = static_cast<float>(object().engine().real_time());
    end_time = init_time + total_time;
    filling_image = object().get<Image>();
    if (!object().get<Button>()) object().add<Button>();
}

void timer_counter::fill_the_bar(float) {
    if (Image* image = filling_image.get())
        image->set_fill_amount(max_time > 0.0f ? total_time / max_time : 0.0f);
}

void timer_counter::on_frame() {
    if (total_time > 0.0f) {
        total_time = end_time - static_cast<float>(object().engine().real_time());
        fill_the_bar(total_time);
        // fmod drops whole minutes, so 65 s shows 5; max keeps the last frame's overshoot from
        // showing a negative number.
        if (TextLabel* label = counter_text.get())
            label->text = fmt::format("{:.0f}", std::fmod(std::max(total_time, 0.0f), 60.0f));
    }
    if (total_time <= 0.0f) {
        object().set_active(false);
        total_time = max_time;
    }
}

} // namespace th
