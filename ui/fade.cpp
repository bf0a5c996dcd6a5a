/*
 * Looks up the clip animation once at creation; fade_in does nothing when the object has none.
 */
#include "ui/fade.h"

#include "platform/animation/clip_animation.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(fade, {"fade_in", &fade::fade_in})

void fade::on_created() {
    anim = object().get<ClipAnimation>();
}

void fade::fade_in() {
    if (ClipAnimation* a = anim.get()) a->cross_fade(anim_name);
}

} // namespace th
