/*
 * Runs the screen of a level: its read-outs, its buttons, and the settlement when the level ends.
 * Buttons mostly swap panels, change the time scale and pass the work on by message or through
 * handles. An end reported by GameManager reaches game_is_ended, which lets the first one through
 * and starts the results routine; that routine clears the play view, works out the coins, saves
 * progress on a win and shows the matching panel. The coins stay in total_coins, and the reward
 * and share buttons build on that value, so they belong after the results.
 */
#include "level/in_game_gui.h"

#include "ads/ad_manager.h"
#include "ads/ad_types.h"
#include "ads/links.h"
#include "audio/game_manager1.h"
#include "level/enemy_wave_system.h"
#include "level/game_manager.h"
#include "level/game_starter.h"
#include "level/make_cross_hair_red.h"
#include "level/radar_handler.h"
#include "level/show_values.h"
#include "level/store_item_controller.h"
#include "menus/saved_keys.h"
#include "platform/app/camera.h"
#include "platform/app/link_opener.h"
#include "platform/app/screen.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace th {

TH_OPERATIONS(InGameGUI, {"game_is_ended", &InGameGUI::game_is_ended},
              {"calculate_scores", &InGameGUI::calculate_scores},
              {"reward_video_add_coins", &InGameGUI::reward_video_add_coins},
              {"AutoShootButtonPressed", &InGameGUI::AutoShootButtonPressed},
              {"paused_btn_pressed", &InGameGUI::paused_btn_pressed},
              {"resume_pressed", &InGameGUI::resume_pressed},
              {"restart_btn_pressed", &InGameGUI::restart_btn_pressed},
              {"home_btn_pressed", &InGameGUI::home_btn_pressed},
              {"next_button_pressed", &InGameGUI::next_button_pressed},
              {"rate_us_pressed", &InGameGUI::rate_us_pressed},
              {"open_more_games", &InGameGUI::open_more_games},
              {"remove_ads", &InGameGUI::remove_ads},
              {"buy_button_pressed", &InGameGUI::buy_button_pressed},
              {"check_for_rockets", &InGameGUI::check_for_rockets},
              {"refresh_values", &InGameGUI::refresh_values},
              {"start_play", &InGameGUI::start_play},
              {"show_ad_with_date_checker", &InGameGUI::show_ad_with_date_checker},
              {"show_ad_without_date_checker", &InGameGUI::show_ad_without_date_checker},
              {"health_changes", &InGameGUI::health_changes},
              {"update_time_gui", &InGameGUI::update_time_gui},
              {"update_soldier_killed", &InGameGUI::update_soldier_killed},
              {"air_strike_pressed", &InGameGUI::air_strike_pressed},
              {"medi_kit_pressed", &InGameGUI::medi_kit_pressed},
              {"oprn_rate_check", &InGameGUI::oprn_rate_check},
              {"check_is_heyzap_avail", &InGameGUI::check_is_heyzap_avail},
              {"yes_or_no", &InGameGUI::yes_or_no},
              {"success_effect_completed", &InGameGUI::success_effect_completed},
              {"share_game", &InGameGUI::share_game}, {"simple_share", &InGameGUI::simple_share},
              {"share_close_btn", &InGameGUI::share_close_btn},
              {"share_add_coins", &InGameGUI::share_add_coins},
              {"ok_pressed_doubled", &InGameGUI::ok_pressed_doubled},
              {"ok_pressed_share_added_coins", &InGameGUI::ok_pressed_share_added_coins},
              {"coins_add_pressed", &InGameGUI::coins_add_pressed},
              {"close_reward_panel", &InGameGUI::close_reward_panel},
              {"GiftOkPressed", &InGameGUI::GiftOkPressed}, {"OffGun", &InGameGUI::OffGun})

int InGameGUI::StartingVocalNum = 0;

namespace {

// Empty handles are passed over, so each panel shown or hidden through this is optional in the
// scene.
void set_shown(const ObjectHandle& o, bool shown) {
    if (o) o->set_active(shown);
}

void set_text(const Handle<TextLabel>& label, std::string text) {
    if (TextLabel* t = label.get()) t->text = std::move(text);
}

/// The whole number a read-out shows (spaces around it allowed), or none when it shows
/// something else.
std::optional<int> shown_number(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // std::from_chars accepts a minus sign but no plus sign, so a plus is stepped over by hand.
    if (*begin == '+') ++begin;
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Text left over after the digits, as in "12a", and numbers too large for an int both count as
    // no number.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace

void InGameGUI::on_created() {
    // Auto-fire starts off until the first tutorial has been started once; after that it follows
    // the saved switch, which is on the first time.
    if (!keys::TutFirstLevel.exists()) {
        set_auto_shoot(false);
    } else if (!keys::AutoShoot.exists()) {
        // The first start after the tutorial writes the switch as well, so later levels read a
        // stored value.
        set_auto_shoot(true);
        keys::AutoShoot.write(1);
    } else {
        set_auto_shoot(keys::AutoShoot.read() != 0);
    }
    player_health = 100;
    Screen::set_never_sleep(true);
    Screen::set_orientation(ScreenOrientation::auto_rotation);
    // A missing radar is not logged yet, since on_first_frame tries once more.
    find_radar(false);
}

void InGameGUI::find_radar(bool last_try) {
    SceneObject* hud = object().engine().find_with_tag(RadarHandler::tag);
    if (!hud) {
        if (last_try)
            log_warning("InGameGUI on '{}': no object tagged '{}' for the radar", object().name(),
                        RadarHandler::tag);
        return;
    }
    // The tagged object is just the holder; the radar itself is the object its Radar handle names,
    // and it is shown as soon as it is found.
    if (const RadarHandler* holder = hud->get<RadarHandler>()) Radar = holder->Radar;
    set_shown(Radar, true);
}

void InGameGUI::on_first_frame() {
    Engine& e = object().engine();
    if (SceneObject* holder = e.find_with_tag(store_item_controller::tag))
        store_controller = holder->get<store_item_controller>();
    // A copy for this screen: the results compare it with the unlocked level, and the next button
    // raises it and writes it back.
    level_no = GameManager::level_no;
    manager_script = object().get<GameManager>();
    ads_obj = e.find_with_tag("ads_obj");
    keys::video_watched.read_or_write_default();
    // No damage, so the bar and the number begin at 100.
    health_changes(0);
    Screen::set_orientation(ScreenOrientation::landscape_left);
    // The HUD canvas may have joined the scene after this object was created.
    if (!Radar) find_radar(true);
}

// Brings the aiming aid, the Active flag and the button picture into line without saving anything;
// a caller that wants the choice kept writes the key itself.
void InGameGUI::set_auto_shoot(bool on) {
    if (MakeCrossHairRed* aid = AutoSHootScript.get()) aid->IsAutoShootAllowed = on;
    Active = on;
    show_auto_shoot_picture(on);
}

void InGameGUI::show_auto_shoot_picture(bool on) {
    if (Image* button = AutoShootImage.get())
        button->sprite = on ? OnAutoShootSprite : OffAutoShootSprite;
}

// Interface sounds are requested from the main camera's object, so without a main camera the
// request is dropped.
void InGameGUI::send_to_main_camera(const char* message) const {
    if (Camera* cam = Camera::main()) object().engine().send_message(cam->object(), message);
}

void InGameGUI::click() const {
    send_to_main_camera("Click");
}

void InGameGUI::show_ad(int type, bool date_checker) {
    if (!ads_obj) return;
    if (AdManager* ads = ads_obj->get<AdManager>()) ads->ShowInterstitial(type, date_checker);
}

void InGameGUI::show_ad_with_date_checker(int Pr_InitType) {
    show_ad(Pr_InitType, true);
}
void InGameGUI::show_ad_without_date_checker(int Pr_InitType) {
    show_ad(Pr_InitType, false);
}

void InGameGUI::AutoShootButtonPressed() {
    MakeCrossHairRed* aid = AutoSHootScript.get();
    // Active holds the state before the press. The key, the aid and the picture all take the
    // opposite state, so they agree again afterwards.
    if (Active) {
        if (aid) aid->IsAutoShootAllowed = false;
        keys::AutoShoot.write(0);
    } else {
        keys::AutoShoot.write(1);
        if (aid) aid->IsAutoShootAllowed = true;
    }
    Active = !Active;
    show_auto_shoot_picture(Active);
    click();
}

// Takes the damage, not the health: 35 gives a bar filled to 0.65 and the number 65. HudFeed
// passes 100 minus the health, so 110 hit points arrive as -10 and are held at 100.
void InGameGUI::health_changes(int overall_damage) {
    const int h = 100 - overall_damage;
    if (Image* bar = health_image.get())
        bar->set_fill_amount(std::clamp(static_cast<float>(h) / 100.0f, 0.0f, 1.0f));
    player_health = std::clamp(h, 0, 100);
    set_text(health_value_count, std::to_string(player_health));
}

void InGameGUI::update_time_gui() {
    const float t = time_remain;
    // Whole seconds are rounded first (halves away from zero) and carried into the minutes:
    // rounding the two fields apart showed "00:60" from 59.5 s to just under a minute.
    const long total = std::lround(t);
    const long shown = total < 0 ? -total : total;
    // 59.5 s rounds to 60 and shows "01:00", and 125.4 s shows "02:05". The sign is written
    // separately, so -3 s shows "-00:03" and not a minus in both fields.
    set_text(time_remain_text, std::string(total < 0 ? "-" : "") +
                                   fmt::format("{:02d}:{:02d}", shown / 60, shown % 60));
    // This is reached again on each update while no time is left; GameManager takes the first
    // request and ignores the repeats.
    if (t <= 0.0f)
        if (GameManager* referee = manager_script.get()) referee->game_lost_called();
    // The colour is not set back here, so time added later would still be shown in red.
    if (t <= time_warning)
        if (TextLabel* text = time_remain_text.get()) text->colour = {1, 0, 0, 1};
}

// The end panel's count is kept up to date together with the one in play.
void InGameGUI::update_soldier_killed() {
    const std::string kills = std::to_string(GameManager::soldier_killed);
    set_text(enemies_killed_count, kills);
    set_text(game_end_enimies_killed_count, kills);
}

void InGameGUI::paused_btn_pressed() {
    show_ad_with_date_checker(PauseInterstitial);
    set_shown(GamePlayCanvas, false);
    set_shown(GamePLayUiCanvas, false);
    if (EnemyWaveSystem* waves = WaveSystem.get()) waves->StopAllEnemies();
    // The panel's state has to be read before the next line hides it; resume_pressed uses it to
    // decide whether the panel comes back.
    ingame_panel_before_pause_ = ingame_penel && ingame_penel->active_self();
    set_shown(ingame_penel, false);
    set_shown(pause_panel, true);
    // The scale is global and stays at 0 until resume, restart, home or another button here sets
    // it back to 1.
    Time::set_scale(0.0f);
    click();
}

void InGameGUI::resume_pressed() {
    Time::set_scale(1.0f);
    set_shown(pause_panel, false);
    if (EnemyWaveSystem* waves = WaveSystem.get()) waves->StartAllEnemies();
    set_shown(GamePlayCanvas, true);
    set_shown(GamePLayUiCanvas, true);
    // The pause hid the in-level panel with the consumable buttons; leaving it hidden would take
    // the air strike and the medic kit away for the rest of the level, so it comes back as it was.
    if (ingame_panel_before_pause_) set_shown(ingame_penel, true);
    ingame_panel_before_pause_ = false;
    click();
}

void InGameGUI::OffGun() {
    if (!Weapons) return;
    const PlayerWeapons* weapons = Weapons->get<PlayerWeapons>();
    // currentWeapon can lie outside weaponOrder, below 0 or past its end, and then there is no
    // weapon to switch off.
    if (!weapons || weapons->currentWeapon < 0 ||
        weapons->currentWeapon >= static_cast<int>(weapons->weaponOrder.size()))
        return;
    const ObjectHandle& current = weapons->weaponOrder[weapons->currentWeapon];
    WeaponBehavior* weapon = current ? current->get<WeaponBehavior>() : nullptr;
    if (!weapon) return;
    weapon->set_enabled(false);
    // The flash is a separate object, and disabling the weapon's behaviour alone could leave it
    // visible.
    set_shown(weapon->muzzleFlash, false);
}

void InGameGUI::restart_btn_pressed() {
    OffGun();
    // Restart can be pressed from the pause panel, where time is frozen; the scale would carry
    // over into the reloaded level.
    Time::set_scale(1.0f);
    if (loading_obj) {
        loading_obj->set_active(true);
        object().engine().send_message(*loading_obj, "start_loading_loaded");
    }
    click();
    keys::Playing_first_time.write(0);
}

void InGameGUI::home_btn_pressed() {
    OffGun();
    Time::set_scale(1.0f);
    if (loading_obj) {
        loading_obj->set_active(true);
        // Unlike a restart, this names the scene to load.
        object().engine().send_message(*loading_obj, "start_loading", "main_menu");
    }
    click();
    keys::Playing_first_time.write(0);
}

void InGameGUI::next_button_pressed() {
    OffGun();
    Time::set_scale(1.0f);
    ++level_no;
    // The road to the next level leads through the main menu. This object's own level_no does not
    // outlive the scene, so the number goes into the static, as does the request for the weapon
    // selection.
    GameManager::level_no = level_no;
    set_shown(loading_obj, true);
    GameManager1::make_weapon_selection = true;
    if (loading_obj) object().engine().send_message(*loading_obj, "start_loading", "main_menu");
    click();
}

void InGameGUI::rate_us_pressed() {
    LinkOpener::open_link(links::rate_us_link);
    // Records that the button was pressed, not that a rating was given. From then on
    // check_is_heyzap_avail keeps the rating panel hidden.
    keys::rate_us_pressed.write(1);
    click();
}

void InGameGUI::open_more_games() {
    LinkOpener::open_link(links::more_games_link1);
}

void InGameGUI::remove_ads() {
    // Tries again in case the tagged object was not there on the first frame.
    if (!ads_obj) ads_obj = object().engine().find_with_tag("ads_obj");
    if (ads_obj) object().engine().send_message(*ads_obj, "buy_remove_ads");
}

void InGameGUI::open_store_over(const ObjectHandle& panel) {
    set_shown(store_panel, true);
    // The store receives the panel it covers, so that it knows where the player came from.
    if (store_panel) object().engine().send_message(*store_panel, "set_prev_panel", panel.get());
    set_shown(panel, false);
}

void InGameGUI::buy_button_pressed() {
    open_store_over(level_fail_panel);
    send_to_main_camera("play_click_sound");
}

void InGameGUI::check_for_rockets() {
    // The saved number can fall but not rise here: 5 saved with 3 remaining becomes 3, while 2
    // saved with 3 remaining stays 2.
    keys::saved_missiles.write(std::min(keys::saved_missiles.read(), rockets_remaining));
}

void InGameGUI::refresh_values() {
    if (store_item_controller* store = store_controller.get()) store->calculate_variable_values();
}

void InGameGUI::start_play() {
    Time::set_scale(1.0f);
    object().engine().reload_scene();
}

void InGameGUI::set_items_gui_values(int air_strikes, int medic_packs, int) {
    // The air strike and medic buttons test these totals and do not lower them, so this has to be
    // called again after an item is bought or used. The third count has no read-out here.
    total_air_strikes = air_strikes;
    total_medic_packs = medic_packs;
    set_text(air_strike_count, std::to_string(air_strikes));
    set_text(medi_kit_count, std::to_string(medic_packs));
}

void InGameGUI::air_strike_pressed() {
    // With none left the button leads to the store instead, and the store covers the in-level
    // panel.
    if (total_air_strikes >= 1) {
        if (store_item_controller* store = store_controller.get()) store->bombard_enemies();
        send_to_main_camera("play_request_air_strike");
    } else {
        open_store_over(ingame_penel);
    }
}

void InGameGUI::medi_kit_pressed() {
    const TextLabel* number = health_value_count.get();
    // A read-out that does not show a whole number leaves the button doing nothing.
    const std::optional<int> health = number ? shown_number(number->text) : std::nullopt;
    // The decision rests on the number in the label, not on player_health: at 79 the kit can be
    // used, at 80 the button does nothing, not even opening the store.
    if (!health || *health >= 80) return;
    if (total_medic_packs >= 1) {
        if (store_item_controller* store = store_controller.get()) store->use_medic_kit();
    } else {
        open_store_over(ingame_penel);
    }
}

void InGameGUI::game_is_ended(bool status) {
    keys::Playing_first_time.write(0);
    // GameManager can report both a direct and a delayed end. If the last kill wins while a loss
    // by time is still on its way, the later message stops here and the win stands.
    if (is_game_ended) return;
    is_game_ended = true;
    game_status = status;
    if (EnemyWaveSystem* waves = WaveSystem.get())
        if (waves->Player)
            if (FPSPlayer* player = waves->Player->get<FPSPlayer>())
                set_shown(player->crosshairUiObj, false);
    calculate_scores();
}

void InGameGUI::calculate_scores() {
    start_routine(results());
}

// Waits half a second, plays the praise on a win, waits one more second and then settles the
// level. Being a routine, it leaves the game running during the waits, so the kill count is read
// after them.
Routine InGameGUI::results() {
    co_await wait_seconds(0.5f);
    if (game_status && !GoodJobClip.empty()) {
        // A praise line other than the last one used; with one clip that clip will do.
        const int clips = static_cast<int>(GoodJobClip.size());
        int pick = Random::range(0, clips);
        while (clips > 1 && pick == StartingVocalNum)
            pick = Random::range(0, clips);
        StartingVocalNum = pick;
        if (AudioSource* voice = vocalAudioSource.get()) voice->play_one_shot(GoodJobClip[pick]);
    }
    co_await wait_seconds(1.0f);

    // Auto-fire goes off as the button would turn it, without saving the switch.
    if (MakeCrossHairRed* aid = AutoSHootScript.get()) aid->IsAutoShootAllowed = false;
    Active = !Active;
    show_auto_shoot_picture(Active);

    set_shown(Weapons, false);
    set_shown(GamePlayCanvas, false);
    set_shown(GamePLayUiCanvas, false);
    // The enemies are hidden but stay in the wave system's list.
    if (EnemyWaveSystem* waves = WaveSystem.get()) waves->MakeAllEnemies(false);
    if (game_starter* starter = StarterScript.get()) set_shown(starter->FpsPlayer, false);

    show_ad_without_date_checker(LevelEndInterstitial);

    // The text and the coins below both use this one copy of the count.
    soldier_killed = GameManager::soldier_killed;
    set_text(game_end_enimies_killed_count, std::to_string(soldier_killed));
    // One rate is drawn for the whole level, from 20 to 24, since Random::range leaves out its
    // upper bound, as the index draws also require. 10 kills at 22 give 220 coins; if level 3 is
    // the newest unlocked, 5 * 3 + 20 = 35 are added, making 255.
    const int per_kill = Random::range(20, 25);
    total_coins = per_kill * soldier_killed;
    // The newest level unlocked pays a bonus on top of the kills.
    if (level_no >= keys::levels_unlocked.read()) total_coins += 5 * level_no + 20;

    // A lost level stops here: its coins are worked out but not saved, and neither the unlocked
    // level nor the win count moves.
    if (!game_status) {
        set_shown(ingame_penel, false);
        set_shown(pause_panel, false);
        set_shown(scrath_panel, false);
        set_shown(level_fail_panel, true);
        co_return;
    }

    keys::total_coins.add(total_coins, keys::max_coins);
    // Read again before it is raised, because both the gift and the unlock depend on the old
    // value. With 4 unlocked, winning level 4 opens the next one and winning level 2 changes
    // nothing. The win that moves on from 9 also gives three air strikes.
    const int unlocked = keys::levels_unlocked.read();
    if (level_no >= unlocked) {
        if (unlocked == 9) keys::air_strike_count.write(keys::air_strike_count.read() + 3);
        keys::levels_unlocked.add(1, keys::max_level);
    }
    // Every sixth win makes the player 10 % tougher in later levels.
    const int wins = keys::RunningLevel.add(1, keys::max_level);
    if (wins % 6 == 0)
        keys::PlayerArmour.write(keys::saturated_growth(
            keys::PlayerArmour.read(), 1.1f, keys::max_armour, keys::PlayerArmour.fallback()));

    set_shown(ingame_penel, false);
    set_shown(pause_panel, false);
    set_shown(scrath_panel, false);
    set_shown(level_success_panel, true);
    show_end_coins();
    // Comes after the saves, so that the displays pick up the new totals.
    show_values::refresh_all(object().engine());
    if (GameManager::level_no >= 4) oprn_rate_check();
}

void InGameGUI::show_end_coins() {
    set_text(game_end_total_coins, std::to_string(total_coins));
}

// Pays the level's coins a second time and then doubles the figure shown: after 255 coins, another
// 255 are saved and the panels read 510. It relies on the results having paid the first share.
void InGameGUI::reward_video_add_coins() {
    keys::total_coins.add(total_coins, keys::max_coins);
    set_shown(doubled_panel, true);
    total_coins = keys::saturated_sum(total_coins, total_coins, keys::max_coins);
    set_text(double_coins_text, std::to_string(total_coins));
    show_end_coins();
    show_values::refresh_all(object().engine());
}

void InGameGUI::oprn_rate_check() {
    // The answer -1 opens the question and 1 goes on to the panel check. After 0 nothing more is
    // shown, so a player who gave that answer is not asked again.
    const int answer = keys::yes_no_rate_us.read();
    if (answer == -1)
        set_shown(want_to_rate, true);
    else if (answer == 1)
        check_is_heyzap_avail();
}

// 0 and 1 are saved as the answer and close the question. Another value just makes the click and
// leaves the question open.
void InGameGUI::yes_or_no(int temp) {
    if (temp == 0) {
        set_shown(want_to_rate, false);
        keys::yes_no_rate_us.write(0);
        if (rate_us_button) object().engine().send_message(*rate_us_button, "Do_Rate_Us_Things");
    } else if (temp == 1) {
        set_shown(want_to_rate, false);
        keys::yes_no_rate_us.write(1);
        check_is_heyzap_avail();
    }
    click();
}

void InGameGUI::check_is_heyzap_avail() {
    const int n = GameManager::level_no;
    const bool pressed = keys::rate_us_pressed.read() != 0;
    // Until the rating button has been pressed, the panel appears on level 1 and on each third
    // level: 3 and 6 show it, 4 and 5 do not. In the other cases both the rating and the share
    // panel are closed.
    if (!pressed && (n == 1 || n % 3 == 0)) {
        set_shown(rate_us_panel, true);
    } else {
        set_shown(rate_us_panel, false);
        set_shown(share_us_panel, false);
    }
}

void InGameGUI::success_effect_completed() {
    // The same limit as in the results: the question starts with level 4.
    if (GameManager::level_no > 3) oprn_rate_check();
}

void InGameGUI::share_add_coins() {
    // The 100 coins go into the saved total and into the level's figure alike, so the end panel
    // includes them.
    keys::total_coins.add(100, keys::max_coins);
    total_coins = keys::saturated_sum(total_coins, 100, keys::max_coins);
    show_end_coins();
    show_values::refresh_all(object().engine());
    click();
}

void InGameGUI::share_game() {
    keys::share_us_propmt.write(1);
    // The coins are paid as the sheet opens, whether or not anything is shared.
    if (share_obj) object().engine().send_message(*share_obj, "share_game");
    share_add_coins();
    set_shown(share_us_panel, false);
    set_shown(share_added_coins, true);
    click();
}

// Opens the same share sheet as share_game but pays no coins and records nothing.
void InGameGUI::simple_share() {
    if (share_obj) object().engine().send_message(*share_obj, "share_game");
    click();
}

void InGameGUI::share_close_btn() {
    set_shown(share_us_panel, false);
    click();
}

void InGameGUI::ok_pressed_doubled() {
    set_shown(doubled_panel, false);
    click();
}

void InGameGUI::ok_pressed_share_added_coins() {
    // The share panel is closed here as well, so the confirmation does not uncover it.
    set_shown(share_us_panel, false);
    set_shown(share_added_coins, false);
    click();
}

void InGameGUI::coins_add_pressed() {
    set_shown(not_enough_panel, true);
}

void InGameGUI::close_reward_panel() {
    set_shown(reward_panel, false);
    // The prompt opened by coins_add_pressed has served its purpose once a reward is in, and the
    // store takes its place.
    if (not_enough_panel && not_enough_panel->active_self()) not_enough_panel->set_active(false);
    set_shown(store_panel, true);
    click();
    // The coin displays are refreshed after the store is back in view.
    show_values::refresh_all(object().engine());
}

void InGameGUI::GiftOkPressed(SceneObject* PrObj) {
    // The object to close comes from the caller, so one method can serve several gift panels; with
    // null there is just the click.
    if (PrObj) PrObj->set_active(false);
    click();
}

} // namespace th
