/*
 * Looks the animator up once, then polls it every frame; while custom_ins_started is set, the
 * animator's state is left alone.
 */
#include "ui/check.h"

#include "ads/custom_interstitial.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(check)

void check::on_first_frame() {
    anim = object().get<Animator>();
}

void check::on_frame() {
    if (Custom_Interstitial::custom_ins_started) return;
    if (Animator* a = anim.get())
        if (!a->enabled()) a->set_enabled(true);
}

} // namespace th
