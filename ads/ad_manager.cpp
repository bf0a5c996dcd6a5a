/*
 * Turns requests from the game into ads: an interstitial request is recorded, checked against
 * ads_allowed() and the ad-setting level, then walked through a list of sources until one takes
 * it. Network ads go through the AdNetworkClient on the same object, whose ready flags are read
 * here and cleared as an interstitial or rewarded video is shown. The game's own ads are only
 * announced, by raising the static hooks. A rewarded offer must be in DoubleCoinsButtonObj before
 * its video completes, because the client pays whatever that handle holds then.
 */
#include "ads/ad_manager.h"

#include "ads/ad_network_client.h"
#include "ads/ad_types.h"
#include "ads/read_date.h"
#include "level/game_manager.h"
#include "menus/saved_keys.h"
#include "platform/app/internet_reachability.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace th {

TH_OPERATIONS(AdManager, {"InitializeAds", &AdManager::InitializeAds},
              {"LoadOrvaneAds", &AdManager::LoadOrvaneAds}, {"ShowBanner", &AdManager::ShowBanner},
              {"ShowBannerMainMenu", &AdManager::ShowBannerMainMenu},
              {"ShowBannerInGame", &AdManager::ShowBannerInGame},
              {"HideBanner", &AdManager::HideBanner},
              {"ShowRewardVideoAd_Victory", &AdManager::ShowRewardVideoAd_Victory},
              {"ShowRewardVideoAd_NotEnoughCoins", &AdManager::ShowRewardVideoAd_NotEnoughCoins},
              {"SHOW_Init", &AdManager::SHOW_Init},
              {"SHOW_Banner_Test", &AdManager::SHOW_Banner_Test})

bool AdManager::IsBannerOnScreen = false;
HookEvent AdManager::On_Show_Custom_Interstitial;
HookEvent AdManager::On_Hide_Custom_Banner;
HookEvent AdManager::On_Show_Custom_Banner;

namespace {
// How long after a network show the placements are asked for again, in scaled seconds.
constexpr float reload_delay = 15.0f;
} // namespace

void AdManager::on_created() {
    // A run starts with no pending reward and no banner asked for.
    DoubleCoinsButtonObj.reset();
}

AdNetworkClient* AdManager::client() {
    return object().get<AdNetworkClient>();
}

bool AdManager::ads_allowed() {
    return keys::RemoveAds.read() != 1 && InternetReachability::is_reachable();
}

void AdManager::InitializeAds() {
    keys::CounterForLevelStart.erase();
    ++initialize_count_;
    log_info("ad services started");
    if (AdNetworkClient* c = client()) c->InitializeOrvaneAds();
}

void AdManager::LoadOrvaneAds() {
    if (AdNetworkClient* c = client()) c->LoadOrvaneAds();
}

void AdManager::ShowInterstitial(int Pr_InitType, bool DateChecker) {
    // Recorded before the checks, so requests() also holds requests that showed nothing.
    requests_.push_back({Pr_InitType, DateChecker});
    const int level = read_date::MyAdSettingValue;
    if (!ads_allowed()) return;
    switch (Pr_InitType) {
    case SettingsInterstitial:
    case ExitInterstitial:
        if (level >= 2) priority_walk(MainMenuInitPriority);
        return;
    case LevelStartInterstitial:
        // Returns before the counter is touched, so starts of levels below 2 do not count towards
        // the fourth start.
        if (GameManager::level_no < 2) return;
        if (level > 0) {
            // Without a stored counter, the counting begins at 1 again if the setting later
            // becomes 0.
            keys::CounterForLevelStart.erase();
            priority_walk(LevelLoadInitPriority);
            return;
        }
        // Level 0: every fourth level start of a run shows.
        if (!keys::CounterForLevelStart.exists()) keys::CounterForLevelStart.write(1);
        // The counter is tested before it is raised: from 1, three starts leave 2, 3 and 4 without
        // an ad, and the fourth finds 4 and walks the sources.
        if (keys::CounterForLevelStart.read() > 3) {
            keys::CounterForLevelStart.erase();
            priority_walk(LevelLoadInitPriority);
        }
        keys::CounterForLevelStart.write(keys::CounterForLevelStart.read() + 1);
        return;
    case PauseInterstitial:
        if (level >= 2) priority_walk(PauseInitPriority);
        return;
    case LevelEndInterstitial:
        // Has no level condition: at level 0 a ready network ad still shows, while
        // show_custom_inst() raises nothing.
        priority_walk(LevelEndInitPriority);
        return;
    default:
        // SimpleInterstitial and unlisted values come here and use the own interstitial alone; the
        // network is not tried.
        if (level != 0) show_custom_inst();
        return;
    }
}

// Stops at the first source that can serve. With {"Orvane", "Server"} and the network not ready,
// it asks the network to load for a later request and falls through to "Server", which raises the
// own interstitial. A name other than "Orvane" counts as the own source and ends the walk.
void AdManager::priority_walk(const std::vector<std::string>& priority) {
    AdNetworkClient* c = client();
    for (const std::string& source : priority) {
        if (source == "Orvane") {
            if (!c) continue;
            if (c->IsPlacementReady(c->InterstitialString)) {
                show_network(*c, c->InterstitialString, c->InterstitialBool, "orvane");
                return;
            }
            c->load(c->InterstitialString);
            continue;
        }
        show_custom_inst();
        return;
    }
}

void AdManager::show_network(AdNetworkClient& c, const std::string& placement, bool& ready,
                             const char* kind) {
    // Cleared before the show, so a load callback that arrives during or after it can set the flag
    // again without being overwritten.
    ready = false;
    c.show(placement);
    object().engine().send_message(object(), "Push_Ad_Data", std::string(kind));
    invoke("LoadOrvaneAds", reload_delay);
}

void AdManager::show_custom_inst() {
    if (read_date::MyAdSettingValue != 0) On_Show_Custom_Interstitial.raise();
}

void AdManager::ShowBanner(int) {
    if (!ads_allowed()) return;
    HideBanner();
    On_Show_Custom_Banner.raise();
}

void AdManager::ShowBannerMainMenu(int) {
    if (!ads_allowed() || IsAdmobAvailable) return;
    AdNetworkClient* c = client();
    if (!c) return;
    // The network banner shows only if already loaded. Otherwise the own banner fills in, and the
    // finished load merely sets BannerBool, so the network banner waits for the next request.
    if (c->BannerBool) {
        IsBannerOnScreen = true;
        c->show_banner();
        return;
    }
    c->load_banner();
    On_Show_Custom_Banner.raise();
}

void AdManager::ShowBannerInGame(int pos) {
    if (!ads_allowed()) return;
    HideBanner();
    ShowBannerMainMenu(pos);
}

void AdManager::HideBanner() {
    // BannerHandlerScript::on_frame() reads this flag to choose between stopping and starting the
    // own banner.
    IsBannerOnScreen = false;
    if (AdNetworkClient* c = client()) c->hide_banner();
}

bool AdManager::IsRewardedVideiLoaded_Victory() {
    if (!ads_allowed()) return false;
    AdNetworkClient* c = client();
    return c && c->IsPlacementReady(c->RewardVideoString);
}

bool AdManager::IsRewardedVideiLoaded_NotEnoughCoins() {
    return IsRewardedVideiLoaded_Victory();
}

void AdManager::show_reward_video() {
    AdNetworkClient* c = client();
    if (c && c->IsPlacementReady(c->RewardVideoString)) {
        show_network(*c, c->RewardVideoString, c->RewardVideoBool, "reward");
        return;
    }
    // Dropping the offer when no video can play keeps a video completed later from paying it.
    DoubleCoinsButtonObj.reset();
}

void AdManager::ShowRewardVideoAd_Victory() {
    show_reward_video();
}
void AdManager::ShowRewardVideoAd_NotEnoughCoins() {
    show_reward_video();
}

void AdManager::SHOW_Init() {
    priority_walk(LevelEndInitPriority);
}

void AdManager::SHOW_Banner_Test() {
    ShowBanner(SimpleBanner);
}

} // namespace th
