#pragma once
// The ad manager on the persistent ad object ("ads_obj"): the one place that decides whether an ad
// is shown, of which kind and from which source. Interstitials come from the ad network (through
// the client on the same object) or, as a fallback, from the game's own cross-promotion
// interstitial, which listens to `On_Show_Custom_Interstitial`; banners from the network or the
// own rotating banner (`On_Show_Custom_Banner`); rewarded videos from the network only.
//
// Every interstitial and banner request needs ads not removed ("RemoveAds" != 1) and the internet
// reachable; the ad-setting level `read_date::MyAdSettingValue` decides which moments show.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/hook_event.h"

#include <string>
#include <vector>

namespace th {

class AdNetworkClient;

class AdManager : public Behaviour {
    TH_BEHAVIOUR(AdManager)
  public:
    /// A network banner has been asked to show and not hidden since.
    static bool IsBannerOnScreen;
    /// While true the main-menu and in-game banner requests show no banner at all.
    bool IsAdmobAvailable = true;
    /// Source order per moment: the network first, then the game's own.
    std::vector<std::string> MainMenuInitPriority{"Orvane", "Server"};
    std::vector<std::string> LevelLoadInitPriority{"Orvane", "Server"};
    std::vector<std::string> LevelEndInitPriority{"Orvane", "Server"};
    std::vector<std::string> PauseInitPriority{"Orvane", "Server"};
    /// Raised to show the own interstitial.
    static HookEvent On_Show_Custom_Interstitial;
    /// Subscribed by the own banner; never raised here.
    static HookEvent On_Hide_Custom_Banner;
    /// Raised to start the own banner.
    static HookEvent On_Show_Custom_Banner;
    /// The rewarded-video offer to pay when a video completes; empty when none is pending.
    ObjectHandle DoubleCoinsButtonObj;

    /// Starts the ad services once the consent question is answered: the level-start frequency
    /// counter "CounterForLevelStart" starts again with every run.
    void InitializeAds();
    /// Asks the network to load whatever is not loaded.
    void LoadOrvaneAds();
    /// The interstitial policy for moment `Pr_InitType` (an INTERSTITIALTYPE value); `DateChecker`
    /// is the caller's path and changes nothing.
    void ShowInterstitial(int Pr_InitType, bool DateChecker);
    /// Raises the own interstitial when the ad-setting level is not 0.
    static void show_custom_inst();
    /// The own banner alone (the kind is not consulted).
    void ShowBanner(int Pr_BannerType);
    /// The network banner, with the own banner until it is loaded (the position is not consulted).
    void ShowBannerMainMenu(int MyBannerPos);
    void ShowBannerInGame(int MyBannerPos);
    /// Hides the network banner, keeping it loaded; allowed always.
    void HideBanner();
    /// A rewarded video is ready (false with ads removed or offline).
    bool IsRewardedVideiLoaded_Victory();
    bool IsRewardedVideiLoaded_NotEnoughCoins();
    /// Plays a rewarded video when one is ready; otherwise clears the pending reward target.
    void ShowRewardVideoAd_Victory();
    void ShowRewardVideoAd_NotEnoughCoins();
    /// Test hook: the level-end walk without the policy's checks.
    void SHOW_Init();
    /// Test hook: the own banner.
    void SHOW_Banner_Test();

    struct Request {
        int type;
        bool date_checker;
    };
    /// How many times the ad services were started.
    int initialize_count() const { return initialize_count_; }
    /// Every interstitial request so far, in order.
    const std::vector<Request>& requests() const { return requests_; }

  protected:
    void on_created() override;

  private:
    AdNetworkClient* client();
    static bool ads_allowed();
    void priority_walk(const std::vector<std::string>& priority);
    void show_reward_video();
    /// Shows the network's ad at `placement` (no longer `ready`), tells analytics its `kind` and
    /// loads the network's ads again after the reload delay.
    void show_network(AdNetworkClient& c, const std::string& placement, bool& ready,
                      const char* kind);

    std::vector<Request> requests_;
    int initialize_count_ = 0;
};

} // namespace th
