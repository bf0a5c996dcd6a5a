#include "level/radial_slider_zoom.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace th {

TH_OPERATIONS(radial_slider_zoom, {"value_change", &radial_slider_zoom::value_change})

void radial_slider_zoom::on_first_frame() {
    player_obj = object().engine().find_with_tag(player_tag);
}

void radial_slider_zoom::let_go() {
    slider_finger_id = -1;
    can_save_value = false;
    if (player_obj) object().engine().send_message(*player_obj, "now_move");
}

// After every frame's updates, so the press that arrived at the start of this frame is seen
// together with its touch.
void radial_slider_zoom::on_after_frame() {
    if (!can_save_value) return;
    Engine& e = object().engine();
    const std::vector<Touch>& touches = Input::touches();
    if (touches.empty()) {
        let_go();
        return;
    }
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::began && slider_finger_id == -1) {
            slider_finger_id = t.id;
            // Later presses keep the height of the very first one as the reference.
            if (!touch_start) {
                start_pos_val = t.position.y;
                touch_start = true;
            }
            if (player_obj) e.send_message(*player_obj, "do_not_move", slider_finger_id);
        }
        if (t.id != slider_finger_id) continue;
        if (t.phase == TouchPhase::moved) {
            _value = 100.0f * (start_pos_val - t.position.y) / start_pos_val;
            value_change(_value);
            if (SceneObject* gun = e.find_with_tag(gun_tag))
                e.send_message(*gun, "fov_radial_slider_value", _value);
        } else if (t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled) {
            let_go();
        }
    }
}

void radial_slider_zoom::value_change(float value) {
    // Written so that a value that is not a number (a reference height of 0) changes nothing too.
    if (!(value >= 0.0f && value < 100.0f)) return;
    const float fill = (value / 100.0f * sweep_degrees) / 360.0f;
    if (Image* bar = _bar.get()) bar->set_fill_amount(fill);
    if (UiRect* knob = button.get())
        knob->transform().set_local_euler({0.0f, 0.0f, -360.0f * fill});
}

} // namespace th
