/*
 * Steps a progress value each frame toward the end that two animator bools choose, and writes the
 * eased position to the element's UiRect.
 */
#include "ui/animator_slide.h"

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(animator_slide)

void animator_slide::on_created() {
    animator_ = object().get<Animator>();
    if (const UiRect* r = object().get<UiRect>()) back_place = r->anchored_position;
}

void animator_slide::place(float progress) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    const float eased = curve.evaluate(progress_);
    if (UiRect* r = object().get<UiRect>())
        r->anchored_position = back_place + (out_place - back_place) * eased;
}

void animator_slide::on_frame() {
    const Animator* a = animator_.get();
    if (!a) return;
    // The back bool wins when both are set; with neither set the element also returns.
    const bool out = a->get_bool(out_bool) && !a->get_bool(back_bool);
    if (out ? progress_ >= 1.0f : progress_ <= 0.0f) return;
    // At speed 4 a 0.05 s frame gives a step of 0.2; place() clamps any overshoot.
    const float step = speed * Time::unscaled_delta();
    place(progress_ + (out ? step : -step));
}

} // namespace th
