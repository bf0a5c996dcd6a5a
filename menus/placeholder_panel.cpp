/*
 * Going back shows the remembered panel first, then hides this one. When the handle yields no
 * panel, this one still hides and the sound is still asked for.
 */
#include "menus/placeholder_panel.h"

#include "menus/menu_sound.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(PlaceholderPanel, {"set_prev_panel", &PlaceholderPanel::set_prev_panel},
              {"back_pressed", &PlaceholderPanel::back_pressed})

void PlaceholderPanel::set_prev_panel(SceneObject* obj) {
    prev_panel = obj;
}

void PlaceholderPanel::back_pressed() {
    if (SceneObject* p = prev_panel.get()) p->set_active(true);
    object().set_active(false);
    send_to_main_camera("play_back_sound");
}

} // namespace th
