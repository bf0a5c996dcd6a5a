/*
 * Turns button presses into panel switches, saved settings and requests to other objects. No
 * variable records the current panel: the active state of the panel objects is the only record, so
 * a handler names what it hides and shows, while cover() tests which panels show. on_first_frame()
 * has to come first, since it finds the ad object that show_ad() relies on and picks the opening
 * panel. A chosen level leaves through the static GameManager::level_no, and the settings leave
 * through saved keys and GameManager1's statics.
 */
#include "menus/main_menu_1.h"

#include "ads/Share.h"
#include "ads/ad_manager.h"
#include "ads/ad_types.h"
#include "ads/links.h"
#include "audio/game_manager1.h"
#include "economy/store_selection.h"
#include "level/game_manager.h"
#include "level/show_values.h"
#include "localisation/language_changer_manager.h"
#include "menus/level_unlocked_handler.h"
#include "menus/menu_sound.h"
#include "menus/saved_keys.h"
#include "platform/app/application.h"
#include "platform/app/link_opener.h"
#include "platform/app/screen.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace th {

// The names are text, so the compiler does not compare them with their users. They repeat the
// method spellings exactly, the three s's of "play_btn_presssed" included.
TH_OPERATIONS(main_menu_1, {"play_btn_presssed", &main_menu_1::play_btn_presssed},
              {"setting_btn_pressed", &main_menu_1::setting_btn_pressed},
              {"back_of_setting_pressed", &main_menu_1::back_of_setting_pressed},
              {"back_of_level_selection_pressed", &main_menu_1::back_of_level_selection_pressed},
              {"level_btn_pressed", &main_menu_1::level_btn_pressed},
              {"LevelButtonPressed", &main_menu_1::LevelButtonPressed},
              {"LockButtonPressed", &main_menu_1::LockButtonPressed},
              {"music_clicked", &main_menu_1::music_clicked},
              {"sound_clicked", &main_menu_1::sound_clicked},
              {"language_change", &main_menu_1::language_change},
              {"language_selection_panel", &main_menu_1::language_selection_panel},
              {"language_has_been_changed", &main_menu_1::language_has_been_changed},
              {"store_open", &main_menu_1::store_open}, {"nec_open", &main_menu_1::nec_open},
              {"close_reward_panel", &main_menu_1::close_reward_panel},
              {"more_game_pressed", &main_menu_1::more_game_pressed},
              {"open_more_games1", &main_menu_1::open_more_games1},
              {"privacy_btn", &main_menu_1::privacy_btn},
              {"rate_us_btn_pressed", &main_menu_1::rate_us_btn_pressed},
              {"share_game", &main_menu_1::share_game}, {"exit", &main_menu_1::exit},
              {"show_pop_up", &main_menu_1::show_pop_up}, {"yes_or_no", &main_menu_1::yes_or_no},
              {"share_close_main_menu_pressed", &main_menu_1::share_close_main_menu_pressed},
              {"remove_ads", &main_menu_1::remove_ads}, {"fb_btn", &main_menu_1::fb_btn},
              {"Show_Banner", &main_menu_1::Show_Banner},
              {"Hide_Banner", &main_menu_1::Hide_Banner},
              {"show_ad_with_date_checker", &main_menu_1::show_ad_with_date_checker},
              {"show_ad_without_date_checker", &main_menu_1::show_ad_without_date_checker})

int main_menu_1::mission_no = 0;

namespace {
// A handle that resolves to no object is passed over, so handlers can name panels without testing
// them first.
void set_shown(const ObjectHandle& panel, bool shown) {
    if (SceneObject* p = panel.get()) p->set_active(shown);
}
bool showing(const ObjectHandle& panel) {
    const SceneObject* p = panel.get();
    // Asks about the whole hierarchy, so a panel under a hidden parent does not count as showing.
    return p && p->active_in_hierarchy();
}
void click() {
    send_to_main_camera("Click");
}
} // namespace

void main_menu_1::on_first_frame() {
    Engine& e = object().engine();
    ads_obj = e.find_with_tag("ads_obj");
    // Both keys store "yes" for muted, not for on; any other value read here counts as not muted.
    isMusicMute = keys::Music.read() == "yes";
    isSoundMute = keys::Sound.read() == "yes";
    // Written before the read below, so a fresh installation starts with level 1 open.
    if (!keys::levels_unlocked.exists()) keys::levels_unlocked.write(1);
    levels_unlocked = keys::levels_unlocked.read();

    // The request is static and cleared as it is used, so it opens the level selection for one
    // start of this scene only. It is tested first and therefore wins over the language chooser.
    if (GameManager1::make_weapon_selection) {
        GameManager1::make_weapon_selection = false;
        set_shown(main_menu_panel, false);
        set_shown(level_selection_panel, true);
    } else if (keys::language_selected.exists()) {
        set_shown(languages_panel, false);
        set_shown(main_menu_panel, true);
    } else {
        // Saving 1 as soon as the chooser is offered means later starts go to the main menu, even
        // if the player never picks. A pick overwrites the 1 in language_selection_panel().
        keys::language_selected.write(1);
        set_shown(main_menu_panel, false);
        set_shown(languages_panel, true);
    }

    Screen::set_never_sleep(true);
    Screen::set_orientation(ScreenOrientation::auto_rotation);
    Application::set_target_frame_rate(60);
    show_values::refresh_all(e);
}

void main_menu_1::play_btn_presssed() {
    set_shown(main_menu_panel, false);
    set_shown(level_selection_panel, true);
    click();
}

void main_menu_1::setting_btn_pressed() {
    set_shown(main_menu_panel, false);
    set_shown(setting_menu_panel, true);
    show_ad_with_date_checker(SettingsInterstitial);
    click();
}

void main_menu_1::back_of_setting_pressed() {
    set_shown(setting_menu_panel, false);
    set_shown(main_menu_panel, true);
    send_to_main_camera("play_back_sound");
}

void main_menu_1::back_of_level_selection_pressed() {
    set_shown(level_selection_panel, false);
    set_shown(main_menu_panel, true);
    send_to_main_camera("play_back_sound");
}

void main_menu_1::level_btn_pressed(int level_no_pressed) {
    level_no = level_no_pressed;
    // The static copy does not depend on this object, so the number is still there once the menu
    // scene is gone. It is set before loading is asked for.
    GameManager::level_no = level_no_pressed;
    set_shown(level_selection_panel, false);
    set_shown(loading_panel, true);
    if (SceneObject* loading = loading_panel.get())
        object().engine().send_message(*loading, "start_loading", std::string("1"));
    click();
}

void main_menu_1::LevelButtonPressed(SceneObject* button) {
    // The level data may sit on a parent of the pressed button, so the search goes upwards. A null
    // button or a missing slot returns before any panel changes, leaving the player on the level
    // selection.
    const LevelUnlockedHandler* slot =
        button ? button->get_in_parents<LevelUnlockedHandler>() : nullptr;
    if (!slot) {
        log_warning("a level button without its level data was pressed; no level starts");
        return;
    }
    level_btn_pressed(slot->MyLevel);
}

void main_menu_1::LockButtonPressed() {
    send_to_main_camera("LockButton");
}

void main_menu_1::music_clicked(SceneObject* button) {
    click();
    // The new state goes to three places that must agree: this flag, the saved key and
    // GameManager1's static. A null button skips only the picture change.
    isMusicMute = !isMusicMute;
    keys::Music.write(isMusicMute ? "yes" : "no");
    GameManager1::isMusicMute = isMusicMute;
    if (button) object().engine().send_message(*button, "sprite_swap");
}

// The first click is asked for while the effects are still off, the last once they are on or off:
// so the click is heard when the effects come on and not when they go off.
void main_menu_1::sound_clicked(SceneObject* button) {
    if (isSoundMute) click();
    isSoundMute = !isSoundMute;
    keys::Sound.write(isSoundMute ? "yes" : "no");
    GameManager1::isSoundMute = isSoundMute;
    if (button) object().engine().send_message(*button, "sprite_swap2");
    click();
}

void main_menu_1::language_change() {
    set_shown(languages_panel, true);
    set_shown(main_menu_panel, false);
    click();
}

void main_menu_1::language_selection_panel(int lang_id) {
    // The language manager is called without the id, so the id has to be saved before that call.
    keys::language_selected.write(lang_id);
    // The tables of the new language are loaded before the main menu's labels show again.
    if (Language_Changer_Manager* manager = Language_Changer_Manager::Instance())
        manager->language_has_been_changed();
    set_shown(languages_panel, false);
    set_shown(main_menu_panel, true);
    click();
}

// Touches neither the saved language nor the manager, so whatever was chosen before stays in
// force.
void main_menu_1::language_has_been_changed() {
    set_shown(languages_panel, false);
    set_shown(main_menu_panel, true);
    click();
}

// Each covered panel is announced to the overlay before it is hidden. Messages go out in list
// order: if the main menu and the settings both show, the settings panel is announced last.
void main_menu_1::cover(std::string_view tag, std::initializer_list<const ObjectHandle*> panels) {
    Engine& e = object().engine();
    for (const ObjectHandle* panel : panels) {
        if (!showing(*panel)) continue;
        // The overlay is shown before this, so the lookup by tag finds it.
        if (SceneObject* overlay = e.find_with_tag(tag))
            e.send_message(*overlay, "set_prev_panel", panel->get());
        set_shown(*panel, false);
    }
}

void main_menu_1::store_open(int i) {
    SceneObject* store = store_panel.get();
    if (!store) {
        log_warning("the main menu has no item store to open");
        click();
        return;
    }
    // The tab is set before the store is activated, so the store already has it when it comes up.
    if (auto* shop = store->get<store_selection>()) shop->active_panel_no = i;
    store->set_active(true);
    // The store itself is left out of the list, or it would be hidden straight after opening. The
    // coin packs are in it, so going from them to the store makes them the panel to return to;
    // nec_open() lists the store for the same reason.
    cover("store", {&main_menu_panel, &setting_menu_panel, &level_selection_panel,
                    &Weapon_Selection, &Weapon_Upgrade_panel, &nec_panel});
    click();
}

void main_menu_1::nec_open() {
    // Without coin packs nothing may be covered, since the player would be left with no panel, so
    // this returns early with just the click.
    if (!nec_panel) {
        log_warning("the main menu has no coin packs to open");
        click();
        return;
    }
    set_shown(nec_panel, true);
    cover("nec", {&main_menu_panel, &setting_menu_panel, &level_selection_panel, &Weapon_Selection,
                  &Weapon_Upgrade_panel, &store_panel});
    click();
}

void main_menu_1::close_reward_panel() {
    set_shown(reward_panel, false);
    if (showing(nec_panel)) set_shown(nec_panel, false);
    set_shown(main_menu_panel, true);
    // The shown values are refreshed as the main menu returns, so that they match the saved state
    // after a reward.
    show_values::refresh_all(object().engine());
    click();
}

void main_menu_1::more_game_pressed() {
    LinkOpener::open_link(links::more_games_link);
    click();
}

void main_menu_1::open_more_games1() {
    LinkOpener::open_link(links::more_games_link1);
    click();
}

void main_menu_1::privacy_btn() {
    LinkOpener::open_link(links::privacy_link);
    click();
}

void main_menu_1::rate_us_btn_pressed() {
    LinkOpener::open_link(links::rate_us_link);
    // Records the press, not a rating: the key is set whatever the player does on the page.
    keys::rate_us_pressed.write(1);
    click();
}

void main_menu_1::share_game() {
    if (Share* share = object().engine().find_object_of_type<Share>()) share->share_game();
    click();
}

// Does not quit by itself. It leads to the rate prompt, and the application ends from yes_or_no(0)
// or share_close_main_menu_pressed().
void main_menu_1::exit() {
    click();
    show_ad_with_date_checker(ExitInterstitial);
    set_shown(main_menu_panel, false);
    set_shown(rate_us_panel, true);
}

void main_menu_1::show_pop_up() {
    set_shown(rate_us_panel, true);
}

void main_menu_1::yes_or_no(int temp) {
    click();
    // Answers other than 0 and 1 only click. Both real answers hide the question and save
    // themselves under the same key, but 0 quits while 1 keeps the prompt open.
    if (temp == 0) {
        set_shown(want_to_rate, false);
        keys::yes_no_rate_us.write(0);
        Application::quit();
    } else if (temp == 1) {
        set_shown(want_to_rate, false);
        keys::yes_no_rate_us.write(1);
        set_shown(rate_us_panel, true);
    }
}

void main_menu_1::share_close_main_menu_pressed() {
    Application::quit();
    click();
}

void main_menu_1::remove_ads() {
    // Looks again when the start-up search found no ad object, so one that appears later can still
    // take the request.
    if (!ads_obj) ads_obj = object().engine().find_with_tag("ads_obj");
    if (SceneObject* ads = ads_obj.get()) object().engine().send_message(*ads, "buy_remove_ads");
}

void main_menu_1::show_ad_with_date_checker(int type) {
    show_ad(type, true);
}

void main_menu_1::show_ad_without_date_checker(int type) {
    show_ad(type, false);
}

// Does nothing unless the ad object resolves and carries an AdManager, so callers carry on with
// their panel changes whether or not an ad can be asked for.
void main_menu_1::show_ad(int type, bool date_checker) {
    if (SceneObject* ads = ads_obj.get())
        if (AdManager* manager = ads->get<AdManager>())
            manager->ShowInterstitial(type, date_checker);
}

} // namespace th
