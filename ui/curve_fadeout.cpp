/*
 * set_up fixes the starting alpha and the opaque target, then on_frame blends toward it until
 * incrementStep reaches 1.
 */
#include "ui/curve_fadeout.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/raw_image.h"
#include "ui/blend.h"

namespace th {

TH_OPERATIONS(curve_fadeout)

void curve_fadeout::on_first_frame() {
    first_time = false;
    set_up(0.5f);
}

void curve_fadeout::on_shown() {
    if (!first_time) set_up(0.0f);
}

void curve_fadeout::set_up(float start_alpha) {
    this_image = object().get<RawImage>();
    RawImage* image = this_image.get();
    if (!image) return;
    const Colour c = image->colour;
    target_color = Colour(c.r, c.g, c.b, 1.0f);
    // Without this flag the colour and progress stay as they were, so a finished fade does not
    // replay.
    if (QuickSlideOnEnable) {
        image->colour = Colour(c.r, c.g, c.b, start_alpha);
        incrementStep = 0.0f;
    }
}

void curve_fadeout::on_frame() {
    RawImage* image = this_image.get();
    if (!image || incrementStep >= 1.0f) return;
    if (Time::scale() <= anim::paused_scale) {
        incrementStep += anim::paused_step;
        image->colour = anim::blend(image->colour, target_color, incrementStep);
    }
    // Blending starts from the current alpha, so steps compound: from 0 with a linear curve,
    // progress 0.2 then 0.4 gives 0.2, then 0.52.
    image->colour = anim::blend(image->colour, target_color, curve.evaluate(incrementStep));
    incrementStep += speed * Time::delta();
}

} // namespace th
