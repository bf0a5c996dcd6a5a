/*
 * Shows the upgrade card of one weapon. The number arrives through the static
 * GameManager::weapon_upgrade_no, which the weapon shop writes before showing this panel; on_shown
 * passes it to activate_weapon, and back_pressed returns to the shop's panel.
 */
#include "economy/weapons_upgrade.h"

#include "level/game_manager.h"
#include "level/show_values.h"
#include "menus/menu_sound.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace th {

TH_OPERATIONS(weapons_upgrade, {"activate_weapon", &weapons_upgrade::activate_weapon},
              {"back_pressed", &weapons_upgrade::back_pressed},
              {"show_total_coins", &weapons_upgrade::show_total_coins})

void weapons_upgrade::on_shown() {
    activate_weapon(GameManager::weapon_upgrade_no);
}

void weapons_upgrade::activate_weapon(int num) {
    // Any index of the list is accepted, including 0: with 5 cards, 0 to 4 pass, while 5 or -1
    // shows card 1.
    if (num >= static_cast<int>(guns.size()) || num < 0) {
        log_info("guns number is wrongly selected");
        num = 1;
    }
    for (size_t i = 0; i < guns.size(); ++i)
        if (SceneObject* g = guns[i].get()) g->set_active(static_cast<int>(i) == num);
    current_weapon = num;
}

void weapons_upgrade::back_pressed() {
    // The cards are switched off along with the panel; the next on_shown picks one again.
    for (const ObjectHandle& g : guns)
        if (SceneObject* o = g.get()) o->set_active(false);
    object().set_active(false);
    if (SceneObject* back = weapons_selection_panel.get()) back->set_active(true);
    send_to_main_camera("Click");
}

void weapons_upgrade::show_total_coins() {
    show_values::refresh_all(object().engine());
}

} // namespace th
