/*
 * Keeps one ready flag for each of the network's three placements and passes the ad manager's
 * calls on to the AdNetwork instance. Loads made through load() name this object as listener, so
 * their outcome arrives later in on_load_succeeded() or on_load_failed(), which set or clear the
 * flag. AdManager clears the interstitial and rewarded flags when it shows an ad, and
 * on_show_completed() asks for the next one. GameId has to be set before InitializeOrvaneAds()
 * runs, and the first loads wait for on_initialization_complete().
 */
#include "ads/ad_network_client.h"

#include "ads/ad_manager.h"
#include "ads/reward_video_interface.h"
#include "platform/app/application.h"
#include "platform/core/log.h"

namespace th {

TH_OPERATIONS(AdNetworkClient, {"InitializeOrvaneAds", &AdNetworkClient::InitializeOrvaneAds},
              {"LoadOrvaneAds", &AdNetworkClient::LoadOrvaneAds})

void AdNetworkClient::InitializeOrvaneAds() {
    TestingMode = Application::is_development_build();
    AdNetwork::instance().initialize(GameId, TestingMode, this);
}

bool AdNetworkClient::IsPlacementReady(const std::string& placement) {
    if (placement == InterstitialString) return InterstitialBool;
    if (placement == RewardVideoString) return RewardVideoBool;
    // The banner's id also ends here, so this answers false for it even while BannerBool is true.
    load(placement);
    return false;
}

void AdNetworkClient::LoadOrvaneAds() {
    if (!InterstitialBool) load(InterstitialString);
    if (!RewardVideoBool) load(RewardVideoString);
    if (!BannerBool) AdNetwork::instance().banner_load(BannerString);
}

void AdNetworkClient::load(const std::string& placement) {
    AdNetwork::instance().load(placement, this);
}
void AdNetworkClient::show(const std::string& placement) {
    AdNetwork::instance().show(placement, this);
}

void AdNetworkClient::load_banner() {
    // A listened load: the banner's flag is set by the load callback.
    load(BannerString);
}

void AdNetworkClient::show_banner() {
    AdNetwork::instance().banner_set_position_bottom_centre();
    AdNetwork::instance().banner_show(BannerString);
}

void AdNetworkClient::hide_banner() {
    AdNetwork::instance().banner_hide();
}

void AdNetworkClient::on_initialization_complete() {
    // The banner is not requested here; its load comes from load_banner() or LoadOrvaneAds().
    load(InterstitialString);
    load(RewardVideoString);
}

void AdNetworkClient::on_initialization_failed(std::string_view error, std::string_view message) {
    log_debug("Init Failed: [{}]: {}", error, message);
}

void AdNetworkClient::on_load_succeeded(std::string_view placement) {
    log_info("Loaded     {}", placement);
    if (placement == InterstitialString) {
        InterstitialBool = true;
    } else if (placement == RewardVideoString) {
        RewardVideoBool = true;
    } else if (placement == BannerString) {
        log_info("Making Banner true");
        BannerBool = true;
    }
}

void AdNetworkClient::on_load_failed(std::string_view placement, std::string_view error,
                                     std::string_view message) {
    log_info("Not  Loaded     {} ({}: {})", placement, error, message);
    if (placement == InterstitialString) InterstitialBool = false;
    if (placement == RewardVideoString) RewardVideoBool = false;
    if (placement == BannerString) BannerBool = false;
}

// Changes no flag: AdManager::show_network() cleared it before the show and scheduled
// LoadOrvaneAds(), which asks for that placement again.
void AdNetworkClient::on_show_failed(std::string_view placement, std::string_view error,
                                     std::string_view message) {
    log_info("Show failed {}: [{}]: {}", placement, error, message);
}

void AdNetworkClient::on_show_started(std::string_view placement) {
    log_info("Show started {}", placement);
}

void AdNetworkClient::on_show_clicked(std::string_view placement) {
    log_info("Show clicked {}", placement);
}

// Runs for skipped ads as well as watched ones. Both request the next ad for the placement, but
// only a rewarded video with state completed reaches the pending offer.
void AdNetworkClient::on_show_completed(std::string_view placement, AdShowState state) {
    const std::string id(placement);
    load(id);
    AdManager* manager = object().get<AdManager>();
    // Only a rewarded video watched to its end pays the pending offer: an interstitial that runs
    // its course after a skipped video must not pay for the video.
    if (state == AdShowState::completed && id == RewardVideoString && manager &&
        manager->DoubleCoinsButtonObj) {
        // The pending object may carry no reward_video_interface; then nothing is paid, yet the
        // handle is still cleared below.
        if (reward_video_interface* offer =
                manager->DoubleCoinsButtonObj->get<reward_video_interface>())
            offer->VideoAdCompleted();
        load(id);
        // Cleared after paying, so one offer is paid at most once and the next video needs its own
        // target.
        manager->DoubleCoinsButtonObj.reset();
    }
    log_info("Show completed {} {}", ad_show_state_name(state), id);
}

} // namespace th
