/*
 * Handles the buttons of a panel that serves as rating prompt and as exit question. Showing the
 * panel raises the shared flag is_rate_us, which the rating and in-game close buttons lower again.
 * Each button either hides the panel or quits the game.
 */
#include "ads/rate_us_panel.h"

#include "ads/links.h"
#include "menus/menu_sound.h"
#include "menus/saved_keys.h"
#include "platform/app/application.h"
#include "platform/app/link_opener.h"

namespace th {

TH_OPERATIONS(rate_us_panel, {"rate_us_pressed", &rate_us_panel::rate_us_pressed},
              {"rate_us_ingame_pressed", &rate_us_panel::rate_us_ingame_pressed},
              {"close_ingame_pressed", &rate_us_panel::close_ingame_pressed},
              {"close_exit_pressed", &rate_us_panel::close_exit_pressed},
              {"NooooPressed", &rate_us_panel::NooooPressed},
              {"YesssPressed", &rate_us_panel::YesssPressed},
              {"close_main_menu_pressed", &rate_us_panel::close_main_menu_pressed})

bool rate_us_panel::is_rate_us = false;

void rate_us_panel::rate_us_pressed() {
    LinkOpener::open_link(links::rate_us_link);
    is_rate_us = false;
    // Kept in the saved state, unlike is_rate_us, which lasts only for the run.
    keys::rate_us_pressed.write(1);
    object().set_active(false);
}

void rate_us_panel::rate_us_ingame_pressed() {
    rate_us_pressed();
}

void rate_us_panel::close_ingame_pressed() {
    is_rate_us = false;
    object().set_active(false);
}

void rate_us_panel::close_exit_pressed() {
    send_to_main_camera("Click");
    object().set_active(false);
}

void rate_us_panel::NooooPressed() {
    send_to_main_camera("Click");
    object().set_active(false);
    // With no menu panel set, the button just closes this one.
    if (SceneObject* menu = mainMenuPanel.get()) menu->set_active(true);
}

void rate_us_panel::YesssPressed() {
    send_to_main_camera("Click");
    Application::quit();
}

// Unlike YesssPressed(), this quits without sending "Click" to the main camera.
void rate_us_panel::close_main_menu_pressed() {
    Application::quit();
}

} // namespace th
