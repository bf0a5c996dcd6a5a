/*
 * Runs one rewarded-video button whose kind is chosen by flags set on the object.
 * check_availability() shows or hides the offer, double_coins_pressed() asks the ad manager for a
 * video, and VideoAdCompleted() pays. All three test the flags in sequence and act on the first
 * match, so an object should carry one kind. After several of the rewards the offer hides and a
 * repeating check brings it back once another video is ready.
 */
#include "ads/reward_video_interface.h"

#include "ads/ad_manager.h"
#include "level/in_game_gui.h"
#include "level/show_values.h"
#include "menus/saved_keys.h"
#include "platform/app/internet_reachability.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <string>

namespace th {

TH_OPERATIONS(reward_video_interface,
              {"double_coins_pressed", &reward_video_interface::double_coins_pressed},
              {"VideoAdCompleted", &reward_video_interface::VideoAdCompleted},
              {"OnMe", &reward_video_interface::OnMe}, {"OffMe", &reward_video_interface::OffMe},
              {"panel_close_button", &reward_video_interface::panel_close_button},
              {"Weaponpanel_close_button", &reward_video_interface::Weaponpanel_close_button},
              {"OffPanelIfAdGetAmmoNotAvailable",
               &reward_video_interface::OffPanelIfAdGetAmmoNotAvailable},
              {"MakeEnemiesAllowAttack", &reward_video_interface::MakeEnemiesAllowAttack},
              {"check_availability", &reward_video_interface::check_availability})

namespace {
// Unset handles are skipped, so a scene needs to fill in only the panels its kind of offer uses.
void set_shown(const ObjectHandle& o, bool on) {
    if (o) o->set_active(on);
}
} // namespace

// Ads count as off when the saved RemoveAds is 1 or when there is no connection.
bool reward_video_interface::ads_off() const {
    return keys::RemoveAds.read() == 1 || !InternetReachability::is_reachable();
}

// `victory` selects which of the manager's two rewarded videos is asked about. Without an ad
// object, or without a manager on it, no video counts as ready.
bool reward_video_interface::video_ready(bool victory) {
    AdManager* m = Ads_Obj ? Ads_Obj->get<AdManager>() : nullptr;
    if (!m) return false;
    return victory ? m->IsRewardedVideiLoaded_Victory() : m->IsRewardedVideiLoaded_NotEnoughCoins();
}

void reward_video_interface::show_offer(bool on) {
    if (Image* image = object().get<Image>()) image->enabled = on;
    // A hidden offer cannot be tapped either.
    if (Button* button = object().get<Button>()) button->enabled = on;
    // Only the children are deactivated. Deactivating this object as well would stop the repeating
    // check that is meant to bring the offer back.
    for (const auto& child : object().children())
        child->set_active(on);
}

void reward_video_interface::OnMe() {
    // Once the offer is visible there is nothing left to wait for. OffMe() leaves the check
    // running, so a hidden offer keeps looking for a video.
    cancel_invoke("check_availability");
    show_offer(true);
}

void reward_video_interface::OffMe() {
    show_offer(false);
}

void reward_video_interface::on_shown() {
    check_availability();
}

// Acts only when ads are off; otherwise the state that on_shown() set is kept.
void reward_video_interface::on_first_frame() {
    if (!ads_off()) return;
    if (IsGetAmmoButton)
        set_shown(PanelToOffAfterAd_GetAmmo, false);
    else
        OffMe();
}

void reward_video_interface::check_availability() {
    if (IsUnlockCarsOrWeapons) {
        // Views are counted separately for each weapon number. With 2 views stored and HowManyAds
        // at 5, the label reads "2/5".
        const int views = keys::VideoAds.read_or_write_default(num);
        if (TextLabel* t = NumberText.get())
            t->text = std::to_string(views) + "/" + std::to_string(HowManyAds);
    }
    // A failed search leaves Ads_Obj as it was, so an object set earlier stays in use.
    if (SceneObject* ads = object().engine().find_with_tag("ads_obj")) Ads_Obj = ads;
    if (ads_off()) {
        if (IsGetAmmoButton)
            set_shown(PanelToOffAfterAd_GetAmmo, false);
        else
            OffMe();
    }
    if (!Ads_Obj) {
        OffMe();
        return;
    }
    if (IsUnlockLevels || IsUnlockCarsOrWeapons || revive_functionality) {
        video_ready(false) ? OnMe() : OffMe();
    } else if (IsGetAmmoButton) {
        if (video_ready(true)) {
            OnMe();
        } else {
            set_shown(PanelToOffAfterAd_GetAmmo, false);
            OffMe();
        }
    } else if (IfAirstrike || ifMedicKit) {
        video_ready(true) ? OnMe() : OffMe();
    } else if (IsRevivePanel) {
        // The whole object goes here, not just the offer, so the next check happens when something
        // shows it again.
        if (video_ready(true))
            OnMe();
        else
            object().set_active(false);
    } else if (FreeSpin) {
        video_ready(true) ? OnMe() : OffMe();
    }
    // Doubled coins and the coin gift keep the state their panel gave them.
}

// Settles how the button looks while the video is requested, before the manager is called. A
// button with none of the kind flags set returns early and requests nothing.
void reward_video_interface::double_coins_pressed() {
    if (is_double_coins || is_any_panel_to_enable) {
        OffMe();
    } else if (IsUnlockLevels || IsUnlockCarsOrWeapons || revive_functionality) {
        // The button stays as it is.
    } else if (IsGetAmmoButton) {
        set_shown(PanelToOffAfterAd_GetAmmo, false);
    } else if (ifMedicKit || IfAirstrike) {
        OffMe();
    } else if (IsRevivePanel) {
        object().set_active(false);
    } else if (FreeSpin) {
        OffMe();
    } else {
        return;
    }
    if (!Ads_Obj) return;
    if (AdManager* m = Ads_Obj->get<AdManager>()) {
        // Handed over before the request, so the manager already knows which button asked when the
        // video starts.
        m->DoubleCoinsButtonObj = &object();
        m->ShowRewardVideoAd_NotEnoughCoins();
    }
}

void reward_video_interface::start_repeating_check() {
    // The first check comes after one second and then repeats every second until OnMe() cancels
    // it.
    invoke("check_availability", 1.0f, 1.0f);
}

void reward_video_interface::VideoAdCompleted() {
    Engine& e = object().engine();
    if (is_double_coins) {
        ingameGUI_script = e.find_object_of_type<InGameGUI>();
        if (InGameGUI* gui = ingameGUI_script.get()) gui->reward_video_add_coins();
        // Deactivating the object, beyond hiding the offer, keeps the button from being pressed
        // again for the same level's coins until something reactivates it.
        object().set_active(false);
        OffMe();
        return;
    }
    if (is_any_panel_to_enable) {
        set_shown(panel_to_enable_for_reward, true);
        // The amount is drawn once and used for both the label and the payment, so the two agree.
        // With the default range of 0 to 10 it is 0 to 9.
        const int amount = random_coins_or_not ? Random::range(random_range_start, random_range_end)
                                               : how_much_coins_to_give;
        if (TextLabel* t = coins_text.get()) t->text = std::to_string(amount);
        keys::total_coins.add(amount, keys::max_coins);
        // Comes after the total is saved, so that the refreshed displays can pick up the new
        // value.
        show_values::refresh_all(e);
        return;
    }
    if (IsUnlockLevels) {
        keys::levels_unlocked.add(1, keys::max_level);
        set_shown(panel_to_enable_for_reward, true);
        set_shown(LevelSelection, false);
        return;
    }
    if (IsUnlockCarsOrWeapons) {
        // With HowManyAds at 3 and 1 view stored, this saves 2 and unlocks nothing; the next view
        // saves 3 and enters the block below.
        const int views = keys::VideoAds.read(num) + 1;
        keys::VideoAds.write(num, views);
        if (views >= HowManyAds) {
            set_shown(panel_to_enable_for_reward, true);
            keys::Second_current_weapon.write(num);
            // The weapon number is the key here and 1 the value, whereas the three writes around
            // it store the number itself.
            keys::weapons_unlocked.write(num, 1);
            keys::weapon_sel_1.write(num);
            keys::MyWeapon.write(num);
        }
        OffMe();
        // OffMe() has just hidden the offer, and this check shows it again when the next video is
        // ready, so further views can be collected.
        start_repeating_check();
        return;
    }
    // The get-ammo offer ends here with nothing paid, as the revive panel does further down.
    if (IsGetAmmoButton) return;
    if (revive_functionality) {
        OffMe();
        ingameGUI_script = e.find_object_of_type<InGameGUI>();
        if (ingameGUI_script) log_debug("GIVE LIFR");
        start_repeating_check();
        return;
    }
    if (ifMedicKit) {
        OffMe();
        // The new count is written before the refresh, for the same reason as the coin total; the
        // air strike below follows the same steps.
        keys::medic_pack_count.write(keys::medic_pack_count.read() + 1);
        show_values::refresh_all(e);
        start_repeating_check();
        return;
    }
    if (IfAirstrike) {
        OffMe();
        keys::air_strike_count.write(keys::air_strike_count.read() + 1);
        show_values::refresh_all(e);
        start_repeating_check();
        return;
    }
    if (IsRevivePanel) return;
    if (FreeSpin) {
        // No repeating check is started here: the button gives way to the spin panel and is
        // checked again when it is next shown.
        object().set_active(false);
        set_shown(RewardSpin, true);
    }
}

void reward_video_interface::panel_close_button() {
    set_shown(panel_to_enable_for_reward, false);
}
void reward_video_interface::Weaponpanel_close_button() {
    set_shown(panel_to_enable_for_reward, false);
}
void reward_video_interface::OffPanelIfAdGetAmmoNotAvailable() {
    set_shown(PanelToOffAfterAd_GetAmmo, false);
}

} // namespace th
