/*
 * Keeps the saved store, the counts held here and the HUD in step. Creation seeds missing keys,
 * then the first frame loads the counts and finds the HUD and the player. Spending lowers the
 * count in memory, writes it to the store, refreshes the value labels and passes the counts to the
 * HUD. The write has to come before the refresh, because the labels read the store and not these
 * members.
 */
#include "level/store_item_controller.h"

#include "level/in_game_gui.h"
#include "level/show_values.h"
#include "menus/saved_keys.h"
#include "platform/app/camera.h"
#include "platform/core/engine.h"

namespace th {

TH_OPERATIONS(store_item_controller,
              {"calculate_variable_values", &store_item_controller::calculate_variable_values},
              {"set_gui_values", &store_item_controller::set_gui_values},
              {"bombard_enemies", &store_item_controller::bombard_enemies},
              {"consume_air_strike", &store_item_controller::consume_air_strike},
              {"use_medic_kit", &store_item_controller::use_medic_kit})

void store_item_controller::on_created() {
    // Seeds a key that does not exist yet; a saved 0 counts as existing, so a player who spent the
    // last item gets no new one.
    if (!keys::air_strike_count.exists()) keys::air_strike_count.write(1);
    if (!keys::medic_pack_count.exists()) keys::medic_pack_count.write(1);
    if (!keys::shield_count.exists()) keys::shield_count.write(0);
}

void store_item_controller::on_first_frame() {
    calculate_variable_values();
    Engine& e = object().engine();
    if (SceneObject* holder = e.find_with_tag("ingamegui")) gui_script = holder->get<InGameGUI>();
    // Needed after the lookup: the counts were read above, before the HUD was looked up.
    set_gui_values();
    player = e.find_with_tag("Player");
}

void store_item_controller::calculate_variable_values() {
    air_strike_count = keys::air_strike_count.read();
    medic_pack_count = keys::medic_pack_count.read();
    shield_count = keys::shield_count.read();
    if (gui_script) set_gui_values();
}

void store_item_controller::set_gui_values() {
    if (InGameGUI* gui = gui_script.get())
        gui->set_items_gui_values(air_strike_count, medic_pack_count, shield_count);
}

void store_item_controller::bombard_enemies() {
    if (air_strike_count < 1) return;
    Engine& e = object().engine();
    glm::vec3 target(0.0f);
    if (SceneObject* p = e.find_with_tag("Player"))
        target = p->transform().position();
    else if (Camera* cam = Camera::main())
        target = cam->transform().position();
    // For a target at (0, 0, 0) the jet starts at (-10, -2, 0) and is then turned to face the
    // target.
    if (SceneObject* copy =
            e.instantiate(jet, target + glm::vec3(-10.0f, -2.0f, 0.0f), glm::quat(1, 0, 0, 0)))
        copy->transform().look_at(target);
    consume_air_strike();
}

// Also callable as an operation of its own, hence its own check for zero. The HUD is given the
// counts even when nothing was spent.
void store_item_controller::consume_air_strike() {
    if (air_strike_count > 0) {
        --air_strike_count;
        keys::air_strike_count.write(air_strike_count);
        show_values::refresh_all(object().engine());
    }
    set_gui_values();
}

void store_item_controller::use_medic_kit() {
    if (!player || medic_pack_count <= 0) return;
    object().engine().send_message(*player, "use_medic_kit");
    --medic_pack_count;
    keys::medic_pack_count.write(medic_pack_count);
    show_values::refresh_all(object().engine());
    set_gui_values();
}

} // namespace th
