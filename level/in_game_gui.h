#pragma once
// The HUD controller of the gameplay scene, on the referee's object: the auto-fire switch, the
// health, time and kill read-outs, the pause panel, the buttons that leave the level, the
// consumable buttons, and the end of the level: the results routine that pays coins, saves the
// progress of a won level and opens the end panels with their rate, share and reward offers.
//
// The end of a level arrives once, as a direct call or as the message "game_is_ended"; later
// ones only write "Playing_first_time" again. Waits of the results routine are in game time.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/sprite.h"

#include <vector>

namespace th {

class AudioSource;
class EnemyWaveSystem;
class GameManager;
class Image;
class MakeCrossHairRed;
class TextLabel;
class game_starter;
class store_item_controller;

class InGameGUI : public Behaviour {
    TH_BEHAVIOUR(InGameGUI)
  public:
    /// Seconds left at which the time read-out turns red.
    static constexpr float time_warning = 10.0f;

    // Set in the scene: controls and read-outs.
    Handle<MakeCrossHairRed> AutoSHootScript;
    Handle<Image> AutoShootImage;
    Sprite OnAutoShootSprite;
    Sprite OffAutoShootSprite;
    Handle<Image> health_image;
    Handle<TextLabel> health_value_count;
    /// Seconds left in the level; the level's time when the scene is made.
    float time_remain = 0.0f;
    Handle<TextLabel> time_remain_text;
    Handle<TextLabel> enemies_killed_count;
    Handle<TextLabel> game_end_enimies_killed_count;
    Handle<TextLabel> air_strike_count;
    Handle<TextLabel> medi_kit_count;
    Handle<EnemyWaveSystem> WaveSystem;
    Handle<game_starter> StarterScript;
    ObjectHandle GamePlayCanvas;
    ObjectHandle GamePLayUiCanvas;
    /// The kit's weapons object.
    ObjectHandle Weapons;
    /// Rockets left in the level, carried over by `check_for_rockets`.
    int rockets_remaining = 0;

    // Set in the scene: panels.
    ObjectHandle ingame_penel;
    ObjectHandle pause_panel;
    ObjectHandle scrath_panel;
    ObjectHandle store_panel;
    ObjectHandle level_success_panel;
    ObjectHandle level_fail_panel;
    ObjectHandle loading_obj;
    Handle<TextLabel> game_end_total_coins;
    ObjectHandle want_to_rate;
    ObjectHandle rate_us_panel;
    ObjectHandle share_us_panel;
    ObjectHandle share_added_coins;
    ObjectHandle doubled_panel;
    Handle<TextLabel> double_coins_text;
    ObjectHandle reward_panel;
    ObjectHandle not_enough_panel;
    /// The object whose share behaviour opens the platform share sheet ("share_game").
    ObjectHandle share_obj;
    /// The rate-or-more-games button, told to refresh itself ("Do_Rate_Us_Things") when the
    /// player declines to rate.
    ObjectHandle rate_us_button;
    /// Praise lines for a won level (at least two).
    std::vector<ClipRef> GoodJobClip;
    Handle<AudioSource> vocalAudioSource;

    // Run-time.
    /// The auto-fire state the button shows.
    bool Active = false;
    int player_health = 100;
    /// The level number, copied on the first frame.
    int level_no = 1;
    Handle<GameManager> manager_script;
    Handle<store_item_controller> store_controller;
    ObjectHandle ads_obj;
    ObjectHandle Radar;
    bool is_game_ended = false;
    /// The outcome: true = won.
    bool game_status = false;
    /// Kills of this level, copied at the end.
    int soldier_killed = 0;
    /// Coins earned in this level, as shown on the end panel.
    int total_coins = 0;
    /// The counts last shown.
    int total_air_strikes = 0;
    int total_medic_packs = 0;
    /// Index of the praise line used last; 0 at program start.
    static int StartingVocalNum;

    /// The level ends with `status` (true = won); only the first call closes it.
    void game_is_ended(bool status);
    /// Starts the results routine.
    void calculate_scores();
    /// A doubling video was watched: the level's coins are paid again and the doubled amount shown.
    void reward_video_add_coins();

    /// Flips auto-fire and saves the choice in "AutoShoot".
    void AutoShootButtonPressed();
    void paused_btn_pressed();
    void resume_pressed();
    /// Reloads the level.
    void restart_btn_pressed();
    /// Leaves for the main menu.
    void home_btn_pressed();
    /// Leaves for the main menu with the next level chosen; the menu opens the level selection.
    void next_button_pressed();
    void rate_us_pressed();
    void open_more_games();
    void remove_ads();
    /// The level-failed panel's buy button: opens the item store.
    void buy_button_pressed();
    /// Carries the rockets left over to later levels (never more than already carried).
    void check_for_rockets();
    /// After a purchase in the store: shows the counts bought.
    void refresh_values();
    /// The store's play button: time runs again and the level starts over.
    void start_play();
    /// Asks the ad manager for interstitial `Pr_InitType` with / without the date check.
    void show_ad_with_date_checker(int Pr_InitType);
    void show_ad_without_date_checker(int Pr_InitType);

    /// Health read-out and bar for `overall_damage` taken out of 100.
    void health_changes(int overall_damage);
    /// Shows `time_remain` as minutes and seconds, the rounded seconds carried into the minutes
    /// (never "00:60"); at 0 the level is lost, from 10 s on it is red.
    void update_time_gui();
    /// Shows the level's kill count during play and on the end panels.
    void update_soldier_killed();

    /// The consumable counts to show (the shield count is not shown).
    void set_items_gui_values(int air_strikes, int medic_packs, int shields);
    void air_strike_pressed();
    void medi_kit_pressed();

    // The end panels.
    void oprn_rate_check();
    void check_is_heyzap_avail();
    /// The rate question: 1 = yes, 0 = no.
    void yes_or_no(int temp);
    void success_effect_completed();
    void share_game();
    void simple_share();
    void share_close_btn();
    void share_add_coins();
    void ok_pressed_doubled();
    void ok_pressed_share_added_coins();
    void coins_add_pressed();
    void close_reward_panel();
    /// Hides `PrObj`.
    void GiftOkPressed(SceneObject* PrObj);

    /// Puts the weapon in hand away before the level is left.
    void OffGun();

    /// The level has ended (and how).
    bool ended() const { return is_game_ended; }
    bool won() const { return game_status; }

  protected:
    void on_created() override;
    void on_first_frame() override;

  private:
    Routine results();
    void set_auto_shoot(bool on);
    void show_auto_shoot_picture(bool on);
    void click() const;
    void send_to_main_camera(const char* message) const;
    void show_ad(int type, bool date_checker);
    void open_store_over(const ObjectHandle& panel);
    void show_end_coins();
    void find_radar(bool last_try);
    bool ingame_panel_before_pause_ = false;
};

} // namespace th
