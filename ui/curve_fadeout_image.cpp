/*
 * Each appearance runs set_up, on_frame advances the alpha, and a finished fade hands over to
 * next_obj. The first appearance starts from on_first_frame and leaves next_obj as it is, while
 * later ones hide those objects first.
 */
#include "ui/curve_fadeout_image.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "ui/blend.h"

namespace th {

TH_OPERATIONS(curve_fadeout_image)

void curve_fadeout_image::on_first_frame() {
    first_time = false;
    set_up();
}

void curve_fadeout_image::on_shown() {
    if (first_time) return;
    once = false;
    for (ObjectHandle& h : next_obj)
        if (SceneObject* o = h.get()) o->set_active(false);
    set_up();
}

void curve_fadeout_image::set_up() {
    this_image = object().get<Image>();
    Image* image = this_image.get();
    if (!image) return;
    const Colour c = image->colour;
    target_color = Colour(c.r, c.g, c.b, final_offset);
    if (QuickSlideOnEnable) {
        image->colour = Colour(c.r, c.g, c.b, initial_offset);
        incrementStep = 0.0f;
    }
}

void curve_fadeout_image::on_frame() {
    Image* image = this_image.get();
    if (!image) return;
    if (incrementStep >= 1.0f) {
        if (should_disable) object().set_active(false);
        // on_frame keeps reaching this branch after the fade ends, so once limits the reveal to
        // one per appearance and objects hidden later stay hidden.
        if (!once) {
            once = true;
            for (ObjectHandle& h : next_obj)
                if (SceneObject* o = h.get()) o->set_active(true);
        }
        return;
    }
    // The normal step below still runs: at scale 0.5, speed 2 and 0.01 of scaled delta, progress
    // gains 0.03 + 0.02 = 0.05.
    if (Time::scale() <= anim::image_fade_paused_scale) {
        incrementStep += anim::paused_step;
        image->colour = anim::blend(image->colour, target_color, incrementStep);
    }
    image->colour = anim::blend(image->colour, target_color, curve.evaluate(incrementStep));
    incrementStep += speed * Time::delta();
}

} // namespace th
