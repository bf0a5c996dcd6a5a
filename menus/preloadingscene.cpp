/*
 * Prepares a run before the menu appears: settles consent, fills in missing saved values and loads
 * the menu scene held back. Consent leads through consent_taken() to the ad services and then the
 * loading bar, either at once or after the dialog's answer. The load starts without waiting for
 * that answer, and now_start() is what releases it.
 */
#include "menus/preloadingscene.h"

#include "ads/ad_manager.h"
#include "audio/game_manager1.h"
#include "level/show_values.h"
#include "menus/menu_sound.h"
#include "menus/saved_keys.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_load.h"
#include "platform/services/ad_network_metadata.h"

namespace th {

TH_OPERATIONS(preloadingscene, {"MakeTestingModeEnable", &preloadingscene::MakeTestingModeEnable},
              {"yes_consent", &preloadingscene::yes_consent},
              {"consent_taken", &preloadingscene::consent_taken},
              {"start_loading", &preloadingscene::start_loading},
              {"now_start", &preloadingscene::now_start})

bool preloadingscene::ignore_country = false;

namespace {
/// Writes `value` to `key` when the key is absent; true when it wrote.
template <class Key, class V> bool put_when_absent(const Key& key, V value) {
    // Presence decides, not the value, so a saved 0 is kept.
    if (key.exists()) return false;
    key.write(value);
    return true;
}
/// Writes the key's own first-run value when the key is absent.
template <class Key> bool put_first_run(const Key& key) {
    // The key must define first_run, which is dereferenced without a test.
    return put_when_absent(key, *key.first_run);
}
} // namespace

// Chooses default_coins before on_first_frame() passes it to set_player_prefs().
void preloadingscene::on_created() {
    if (Application::is_development_build()) {
        MakeTestingModeEnable();
    } else {
        can_ignour_country = false;
        default_coins = 10;
    }
}

void preloadingscene::MakeTestingModeEnable() {
    can_ignour_country = true;
    // Matters only while total_coins is absent; an existing balance stays as it is.
    default_coins = doNotIncreaseCoins ? 20 : 999999;
}

void preloadingscene::on_first_frame() {
    // A stored refusal (0) counts as an answer too, so a player who declined is not asked again.
    if (keys::PlayerConsent.exists()) {
        if (dialog) dialog->set_active(false);
        consent_taken();
    } else if (dialog) {
        dialog->set_active(true);
    } else {
        // Nobody could answer: go on as after a decline would, without recording one.
        log_warning("the preloading scene has no consent dialog; loading without asking");
        consent_taken();
    }
    ignore_country = can_ignour_country;
    set_player_prefs();
    asyncOperation = object().engine().load_scene_async(menu_scene);
    // Held back so that a quick load cannot replace this scene before now_start() is called.
    if (asyncOperation) asyncOperation->set_allow_switch(false);
}

void preloadingscene::yes_consent(int temp) {
    // The answer is passed on and saved before consent_taken(), because that call starts the ad
    // services.
    AdNetworkMetadata::set("gdpr", "consent", temp != 0 ? "true" : "false");
    keys::PlayerConsent.write(temp != 0 ? 1 : 0);
    if (dialog) dialog->set_active(false);
    consent_taken();
    send_to_main_camera("Click");
}

void preloadingscene::consent_taken() {
    if (SceneObject* ads = ads_obj.get())
        if (AdManager* manager = ads->get<AdManager>()) manager->InitializeAds();
    start_loading();
}

void preloadingscene::start_loading() {
    if (loading_panel) loading_panel->set_active(true);
}

void preloadingscene::now_start() {
    if (asyncOperation) asyncOperation->set_allow_switch(true);
}

void preloadingscene::set_player_prefs() {
    // Both ends of the range are included, and each number is tested separately, so counts already
    // saved survive.
    for (int n = keys::level_no_fail_count.first_run_from;
         n <= keys::level_no_fail_count.first_run_to; ++n)
        if (!keys::level_no_fail_count.exists(n)) keys::level_no_fail_count.write(n, 1);
    put_first_run(keys::stars_value1);
    put_first_run(keys::stars_value2);
    put_first_run(keys::stars_value3);
    put_first_run(keys::tutorial);
    // Written on every run, unlike its neighbours, so weapon 1 is unlocked whatever was saved.
    keys::weapons_unlocked.write(1, 1);
    put_first_run(keys::Admob_ad_count);
    put_first_run(keys::Orvane_ad_count);
    put_first_run(keys::Home_ad_count);
    put_first_run(keys::Reward_ad_count);
    put_first_run(keys::level_start_count);
    put_first_run(keys::consent);
    put_first_run(keys::which_country);
    put_first_run(keys::fake_loading_time_factor);
    put_when_absent(keys::total_coins, default_coins);
    put_first_run(keys::level_end_total_fps);
    put_first_run(keys::which_country);
    put_first_run(keys::levels_unlocked);
    put_first_run(keys::levels_rampmode_unlocked);
    put_first_run(keys::levels_promode_unlocked);
    put_first_run(keys::air_strike_count);
    put_first_run(keys::medic_pack_count);
    // The menu's yes_or_no() later replaces this with 0 or 1, so -1 stands apart from both
    // answers.
    put_when_absent(keys::yes_no_rate_us, can_show_direct_rate_us ? 1 : -1);
    // The running volume is set only when the key was just written; a volume saved earlier is not
    // applied here.
    if (put_first_run(keys::sound_value)) {
        GameManager1::sound_volume = *keys::sound_value.first_run;
        log_debug("dddd");
    }
    if (put_first_run(keys::music_value)) GameManager1::music_volume = *keys::music_value.first_run;
    put_first_run(keys::grenade_count);
    put_first_run(keys::tut);
    put_first_run(keys::rate_us_pressed);
    put_first_run(keys::sen_value);
    // Comes last so that the displays read the values written above.
    show_values::refresh_all(object().engine());
}

} // namespace th
