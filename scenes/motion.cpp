/*
 * Each function adds an animation component to an object and fills in its settings; playing the
 * animation is left to the component.
 */
#include "scenes/motion.h"

#include "level/curve_move_new.h"
#include "platform/animation/clip_animation.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "ui/curve_fadeout_image.h"
#include "ui/popup_scaling.h"

namespace th::motion {

void pop_in(SceneObject& o, float from, float speed) {
    popup_scaling& p = o.add<popup_scaling>();
    p.initial_scale_factor = from;
    p.final_scale_factor = 1.0f;
    p.speed = speed;
    p.curve = AnimationCurve::ease_in_out(0, 0, 1, 1);
}

void fade_in(SceneObject& o, float speed) {
    // An object without an image is left alone. Otherwise the alpha it holds at this moment
    // becomes the end of the fade, so the colour has to be set before this call.
    const Image* image = o.get<Image>();
    if (!image) return;
    curve_fadeout_image& f = o.add<curve_fadeout_image>();
    f.initial_offset = 0.0f;
    f.final_offset = image->colour.a;
    f.speed = speed;
}

void panel_in(SceneObject& panel) {
    // A panel with no child of exactly this name gets no animation at all.
    if (SceneObject* title = panel.child("Title")) pop_in(*title, 0.6f, 3.0f);
}

void open_fade(SceneObject& panel, float seconds) {
    ClipAnimation& clips = panel.add<ClipAnimation>();
    clips.add_clip("open", seconds);
    clips.set_look("open", AnimationCurve{}, AnimationCurve::ease_in_out(0, 0, 1, 1));
    clips.play_automatically = true;
}

void slide_in(SceneObject& o, glm::vec3 distance, float speed) {
    CurveMoveNew& m = o.add<CurveMoveNew>();
    m.quickSlideDistance = distance;
    m.speed = speed;
    m.curve = AnimationCurve::ease_in_out(0, 0, 1, 1);
}

} // namespace th::motion
