/*
 * The link between showing and leaving is prev_panel: on_shown fills it with a menu panel it
 * hides, set_prev_panel can overwrite it from outside, and ok_pressed shows whatever it holds once
 * this panel is hidden.
 */
#include "economy/reward_coins.h"

#include "menus/menu_sound.h"
#include "platform/core/engine.h"

namespace th {

TH_OPERATIONS(reward_coins, {"set_prev_panel", &reward_coins::set_prev_panel},
              {"ok_pressed", &reward_coins::ok_pressed},
              {"Show_Banner", &reward_coins::Show_Banner},
              {"Hide_Banner", &reward_coins::Hide_Banner})

void reward_coins::on_shown() {
    if (SceneObject* ads = object().engine().find_with_tag("ads_obj")) ads_obj = ads;
    // In this order; the last one showing is the one returned to.
    for (const ObjectHandle* panel :
         {&main_menu_panel, &setting_menu_panel, &level_selection_panel, &character_Selection}) {
        SceneObject* p = panel->get();
        // Panels that are not showing are passed over; if none of the four shows, prev_panel keeps
        // its earlier value and OK returns there.
        if (!p || !p->active_in_hierarchy()) continue;
        prev_panel = p;
        p->set_active(false);
    }
}

void reward_coins::set_prev_panel(SceneObject* obj) {
    prev_panel = obj;
}

void reward_coins::ok_pressed() {
    object().set_active(false);
    if (SceneObject* p = prev_panel.get()) p->set_active(true);
    send_to_main_camera("Click");
}

void reward_coins::Show_Banner(int) {}
void reward_coins::Hide_Banner() {}

} // namespace th
