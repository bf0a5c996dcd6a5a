/*
 * Swaps one panel for another on a tap and tells the opened one where to go back to.
 */
#include "economy/panel_door.h"

#include "menus/menu_sound.h"
#include "platform/core/engine.h"

namespace th {

TH_OPERATIONS(panel_door, {"open", &panel_door::open})

void panel_door::open() {
    SceneObject* target = to.get();
    if (!target) return;
    target->set_active(true);
    SceneObject* hidden = from.get();
    // Without `from` and `back` there is no return panel, and no message goes out.
    if (SceneObject* return_to = back ? back.get() : hidden)
        object().engine().send_message(*target, "set_prev_panel", return_to);
    if (hidden) hidden->set_active(false);
    send_to_main_camera("Click");
}

} // namespace th
