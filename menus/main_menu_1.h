#pragma once
// The controller of the main-menu scene. The scene's full-screen panels (main menu, settings,
// level selection, weapon selection and upgrade, languages, item store, coin packs, rate prompt,
// share, reward, loading) are meant to show one at a time; this switches between them on button
// presses, picks the first panel when the scene starts, hands the chosen level to the level
// scene, toggles music and sound, stores the chosen language, opens the item store and the coin
// packs over whatever panel shows, opens the outside links and asks for the settings and exit
// interstitials. Every handler asks the main camera for its UI sound.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <initializer_list>
#include <string_view>

namespace th {

class main_menu_1 : public Behaviour {
    TH_BEHAVIOUR(main_menu_1)
  public:
    /// The mission whose levels the level selection lists; nothing changes it.
    static int mission_no;

    // Set in the scene.
    ObjectHandle main_menu_panel;
    ObjectHandle setting_menu_panel;
    ObjectHandle level_selection_panel;
    ObjectHandle Weapon_Selection;
    ObjectHandle Weapon_Upgrade_panel;
    ObjectHandle languages_panel;
    /// The item store (answers "set_prev_panel" through the object tagged "store").
    ObjectHandle store_panel;
    /// The coin packs (answers "set_prev_panel" through the object tagged "nec").
    ObjectHandle nec_panel;
    /// The exit and rate prompt.
    ObjectHandle rate_us_panel;
    ObjectHandle share_panel;
    /// The rate question inside the rate prompt.
    ObjectHandle want_to_rate;
    ObjectHandle reward_panel;
    /// The loading screen (carries `loading_text`).
    ObjectHandle loading_panel;

    // Run-time.
    bool isMusicMute = false;
    bool isSoundMute = false;
    /// The level chosen here last.
    int level_no = 0;
    /// "levels_unlocked" as read at start.
    int levels_unlocked = 1;
    /// The persistent ad object, found by tag at start.
    ObjectHandle ads_obj;
    bool once = false;
    bool first_time = false;
    bool language_Selection = false;

    /// Main menu to level selection.
    void play_btn_presssed();
    /// Main menu to settings, with the settings interstitial.
    void setting_btn_pressed();
    void back_of_setting_pressed();
    void back_of_level_selection_pressed();
    /// Starts level `level_no_pressed` in the level scene "1" behind the loading screen.
    void level_btn_pressed(int level_no_pressed);
    /// As `level_btn_pressed`, with the level of the pressed button's `LevelUnlockedHandler`.
    void LevelButtonPressed(SceneObject* button);
    /// A locked level was pressed: the lock sound only.
    void LockButtonPressed();
    /// Switches music off or on, saves "Music" and turns the button's picture.
    void music_clicked(SceneObject* button);
    /// Switches the effects off or on, saves "Sound" and turns the button's picture.
    void sound_clicked(SceneObject* button);
    /// Main menu to the language chooser.
    void language_change();
    /// Stores language `lang_id`, has the language manager load its tables and goes back to the
    /// main menu.
    void language_selection_panel(int lang_id);
    /// Language chooser back to the main menu.
    void language_has_been_changed();
    /// Opens the item store on tab `i` over the panel that shows.
    void store_open(int i);
    /// Opens the coin packs over the panel that shows.
    void nec_open();
    /// Closes the reward panel (and the coin packs under it) and shows the main menu.
    void close_reward_panel();
    void more_game_pressed();
    void open_more_games1();
    void privacy_btn();
    /// Opens the rating page and remembers that the player went there.
    void rate_us_btn_pressed();
    void share_game();
    /// The exit button: the exit interstitial, then the rate prompt.
    void exit();
    void show_pop_up();
    /// The rate question's answer: 0 declines and quits, 1 agrees and shows the rate prompt.
    void yes_or_no(int temp);
    void share_close_main_menu_pressed();
    /// Asks the purchase service on the ad object to remove the ads.
    void remove_ads();
    void fb_btn() {}
    void Show_Banner() {}
    void Hide_Banner() {}
    /// Asks the ad manager for the interstitial of moment `type` with the date check.
    void show_ad_with_date_checker(int type);
    /// The same without the date check.
    void show_ad_without_date_checker(int type);

  protected:
    void on_first_frame() override;

  private:
    void show_ad(int type, bool date_checker);
    /// Sends "set_prev_panel" to the object tagged `tag` for each of `panels` that shows, and
    /// hides it.
    void cover(std::string_view tag, std::initializer_list<const ObjectHandle*> panels);
};

} // namespace th
