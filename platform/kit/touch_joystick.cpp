/*
 * Turns one finger's position on a UI element into a move vector for the walker. A press claims
 * the stick for its pointer id, and only that pointer can push or release it until let_go frees
 * it.
 */
#include "platform/kit/touch_joystick.h"

#include "platform/core/scene_object.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/ui/ui_rect.h"

namespace th {

TH_OPERATIONS(TouchJoystick)

void TouchJoystick::on_pointer_pressed(const PointerEvent& e) {
    if (held_) return; // a second finger on the stick is ignored
    held_ = true;
    pointer_ = e.pointer_id;
    push(e);
}

void TouchJoystick::on_pointer_dragged(const PointerEvent& e) {
    if (held_ && e.pointer_id == pointer_) push(e);
}

void TouchJoystick::on_pointer_released(const PointerEvent& e) {
    if (held_ && e.pointer_id == pointer_) let_go();
}

void TouchJoystick::push(const PointerEvent& e) {
    const UiRect* rect = object().get<UiRect>();
    if (!rect) return;
    const ScreenRect r = rect->screen_rect();
    const float reach = radius > 0.0f ? radius : r.size().x * 0.5f;
    // An element without width would lead to a division by zero below.
    if (!(reach > 0.0f)) return;
    glm::vec2 v = (e.position - r.centre()) / reach;
    const float len = glm::length(v);
    // Only longer vectors are shortened, so a gentle push stays gentle. On an element 200 pixels
    // wide the reach is 100: 50 pixels right gives 0.5, and 150 gives 1.5, cut to 1.
    if (len > 1.0f) v /= len;
    set(v);
    if (SceneObject* k = knob.get())
        if (UiRect* kr = k->get<UiRect>()) kr->set_position(r.centre() + v * reach);
}

void TouchJoystick::let_go() {
    // Also runs when the element is hidden, with or without a finger on it, so the walker is not
    // left with the last push.
    held_ = false;
    set(glm::vec2(0.0f));
    if (SceneObject* k = knob.get())
        if (UiRect* kr = k->get<UiRect>())
            if (const UiRect* rect = object().get<UiRect>())
                kr->set_position(rect->screen_rect().centre());
}

void TouchJoystick::set(const glm::vec2& v) {
    value_ = v;
    if (FPSRigidBodyWalker* w = walker.get()) w->set_move_input(v);
}

} // namespace th
