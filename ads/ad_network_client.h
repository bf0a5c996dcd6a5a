#pragma once
// The ad network client on the persistent ad object: the game's view of the network's three
// placements (interstitial, rewarded video, banner) and the listener of the network's callbacks.
// Its ready flags are set by the load callbacks and cleared the moment an ad of that placement is
// shown. A rewarded video watched to its end pays the offer the ad manager holds as pending.
#include "platform/core/behaviour.h"
#include "platform/services/ad_network.h"

#include <string>
#include <string_view>

namespace th {

class AdNetworkClient : public Behaviour, public AdNetworkListener {
    TH_BEHAVIOUR(AdNetworkClient)
  public:
    bool TestingMode = false;
    /// The game's id at the network (set on the ad object).
    std::string GameId;
    std::string BannerString = "Banner_Android";
    bool BannerBool = false;
    std::string InterstitialString = "Interstitial_Android";
    bool InterstitialBool = false;
    std::string RewardVideoString = "Rewarded_Android";
    bool RewardVideoBool = false;

    /// Starts the network with `GameId`; test mode in development runs.
    void InitializeOrvaneAds();
    /// The ready flag of the interstitial or rewarded placement; any other id is asked to load
    /// and answers false.
    bool IsPlacementReady(const std::string& placement);
    /// Loads the interstitial and rewarded placements whose flag is clear, and the banner when it
    /// is not loaded.
    void LoadOrvaneAds();

    // The network's calls, as the ad manager makes them.
    void load(const std::string& placement);
    void show(const std::string& placement);
    void load_banner();
    /// Places the banner at the bottom centre and shows it.
    void show_banner();
    void hide_banner();

    // The network's callbacks.
    void on_initialization_complete() override;
    void on_initialization_failed(std::string_view error, std::string_view message) override;
    void on_load_succeeded(std::string_view placement) override;
    void on_load_failed(std::string_view placement, std::string_view error,
                        std::string_view message) override;
    void on_show_failed(std::string_view placement, std::string_view error,
                        std::string_view message) override;
    void on_show_started(std::string_view placement) override;
    void on_show_clicked(std::string_view placement) override;
    void on_show_completed(std::string_view placement, AdShowState state) override;
};

} // namespace th
