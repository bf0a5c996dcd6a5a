/*
 * Each appearance starts the clip and, beside it, a routine that times the hiding.
 */
#include "ui/on_enable_anim.h"

#include "platform/animation/clip_animation.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(on_enable_anim)

void on_enable_anim::on_created() {
    anim = object().get<ClipAnimation>();
}

void on_enable_anim::on_shown() {
    ClipAnimation* a = anim.get();
    if (!a) return;
    a->cross_fade(anim_name);
    // A clip with no known length counts as zero seconds, so the wait is zero.
    start_routine(hide_after(a->clip_length(anim_name).value_or(0.0f)));
}

Routine on_enable_anim::hide_after(float seconds) {
    co_await wait_seconds(seconds);
    object().set_active(false);
}

} // namespace th
