/*
 * Draws a few test buttons with an immediate-mode UI, so each button is drawn and its press
 * handled in the same call, anew on every frame. Creation installs the translation hook before
 * drawing starts, and the first frame logs what game_data holds at that moment.
 */
#include "economy/test_weapon_selection.h"

#include "economy/weapon_selection.h"
#include "localisation/language_changer_manager.h"
#include "menus/game_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace th {

TH_OPERATIONS(test_weapon_selection)

// The buttons stand in screen pixels, as the screen was made: a design the size of the screen.
test_weapon_selection::test_weapon_selection() : ui_("Buttons", {0.0f, 0.0f}) {}

void test_weapon_selection::on_created() {
    // The manager is looked up on each call instead of being kept, so a text falls back to its key
    // whenever there is no manager.
    ui_.translate = [](const std::string& key) {
        Language_Changer_Manager* words = Language_Changer_Manager::Instance();
        return words ? words->GetText(key) : key;
    };
}

void test_weapon_selection::on_first_frame() {
    game_data* choice = game_data::Instance();
    // Without game_data there is no choice to report, and nothing is logged.
    if (!choice) return;
    log_info("Weapon no = {}", choice->ist_weapon_no());
    log_info("clip size = {}", choice->ist_clip_size);
    log_info("damage = {}", choice->ist_damage);
    log_info("zoom = {}", choice->zoom);
}

void test_weapon_selection::on_frame() {
    // begin and end run on every frame, even when the buttons are left out, so the pair stays
    // matched.
    ui_.begin(object());
    if (!weapon_selection::is_weapon_selection) {
        const Colour fill = colour_from_bytes(40, 52, 64, 230);
        const TextStyle words{14, {1, 1, 1, 1}};
        if (ui_.button("SelectWeaponSelection", {0, 0, 100, 100}, "select_weapon_selection", fill,
                       words))
            if (SceneObject* menu = weapon_menu.get()) menu->set_active(true);
        if (ui_.button("LoadPrevScene", {0, 150, 100, 100}, "load_prev scene", fill, words))
            object().engine().load_scene("weapon_selection");
        if (ui_.button("NextScene", {0, 250, 100, 100}, "next scene", fill, words))
            object().engine().load_scene("test_weapon_selection");
    }
    ui_.end();
}

} // namespace th
