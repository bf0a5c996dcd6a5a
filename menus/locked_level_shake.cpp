/*
 * Swings a slot sideways about a remembered position; settle() puts it back whether the shake
 * ends, restarts or is hidden.
 */
#include "menus/locked_level_shake.h"

#include "platform/core/time.h"
#include "platform/ui/ui_rect.h"

#include <cmath>

namespace th {

TH_OPERATIONS(locked_level_shake, {"Shake", &locked_level_shake::Shake})

void locked_level_shake::Shake() {
    UiRect* r = object().get<UiRect>();
    if (!r) return;
    if (shaking_) {
        stop_routine(routine_);
        // Restoring comes before rest_ is read, or a press in mid-swing would record the displaced
        // position as the rest.
        settle();
    }
    rest_ = r->anchored_position;
    shaking_ = true;
    routine_ = start_routine(shake());
}

void locked_level_shake::settle() {
    if (!shaking_) return;
    if (UiRect* r = object().get<UiRect>()) r->anchored_position = rest_;
    shaking_ = false;
}

void locked_level_shake::on_hidden() {
    settle();
}

Routine locked_level_shake::shake() {
    const double start = Time::real_time();
    for (;;) {
        // At t = 1/12 the first swing peaks: 14 * 11/12, about 12.8 units.
        const float t = static_cast<float>(Time::real_time() - start) / duration;
        if (t >= 1.0f) break;
        // Three swings that die away.
        if (UiRect* r = object().get<UiRect>())
            r->anchored_position =
                rest_ + glm::vec2(swing * (1.0f - t) * std::sin(t * 6.2831853f * 3.0f), 0.0f);
        co_await wait_frames(1);
    }
    settle();
}

} // namespace th
