// Banners of the panels: the kind each panel asks for, the 40-frame on-screen check and the
// options that keep the own banner off; can_enable and the banner manager.
#include "ads/ad_fixture.h"

#include "ads/ad_types.h"
#include "ads/banner_handler_script.h"
#include "ads/banner_manager.h"
#include "ads/can_enable.h"
#include "menus/saved_keys.h"

#include <vector>

namespace th::testing {
namespace {

/// Stands in for the own rotating banner: records what the panels tell it.
class BannerProbe : public Behaviour {
    TH_BEHAVIOUR(BannerProbe)
  public:
    // Calls in the order they arrive, each under a fixed word. Tests compare the number of
    // "start", "stop", "allow" and "forbid", so a new word here needs its own check there.
    std::vector<std::string> told;
    bool CanShowCustomBanner = true;
    void on_btn_banner() { told.push_back("start"); }
    void close_btn_banner() { told.push_back("stop"); }
    void set_CanShowCustomBanner(bool on) {
        CanShowCustomBanner = on;
        told.push_back(on ? "allow" : "forbid");
    }
    int count(const std::string& what) const {
        return static_cast<int>(std::count(told.begin(), told.end(), what));
    }
};
// Gives the three methods their string names. A panel is handed the probe's scene object, not its
// type, so the names have to stay those the banner code calls.
TH_OPERATIONS(BannerProbe, {"on_btn_banner", &BannerProbe::on_btn_banner},
              {"close_btn_banner", &BannerProbe::close_btn_banner},
              {"set_CanShowCustomBanner", &BannerProbe::set_CanShowCustomBanner})

class BannerTest : public AdsTest {
  protected:
    BannerTest() {
        ad_object();
        probe = &engine.create_object("custom_banner").add<BannerProbe>();
    }
    // Makes a panel wired to the probe and returns its handler. With active = false it stays
    // hidden and the test shows it itself; the running number gives each panel an object name of
    // its own.
    BannerHandlerScript& panel(BANNEROPTION option, BANNERTYPE kind, bool active = true) {
        // Set up hidden, as a scene sets its panels up before they are shown.
        SceneObject& p = engine.create_object("panel" + std::to_string(++panels));
        p.set_active(false);
        auto& h = p.add<BannerHandlerScript>();
        h.MyBannerOption = option;
        h.MyBannerTypeToShow = kind;
        h.banner_script = &probe->object();
        if (active) p.set_active(true);
        return h;
    }
    /// The network's banner loaded, as a first banner request leaves it.
    void load_banner() {
        // Requests a banner and lets 0.3 seconds of game time pass for it to arrive. The ASSERT
        // leaves only this helper when it fails, so the calling test still goes on.
        client->load_banner();
        seconds(0.3);
        ASSERT_TRUE(client->BannerBool);
    }
    BannerProbe* probe = nullptr;
    int panels = 0;
};

TEST_F(BannerTest, AMainMenuPanelShowsTheNetworkBannerOnceLoadedAndTheOwnUntilThen) {
    SceneObject& p = panel(BANNEROPTION::ShowBanner, MainMenuBanner, false).object();
    p.set_active(true);
    EXPECT_EQ(custom_banners, 1) << "the own banner fills the place while the network's loads";
    EXPECT_FALSE(AdNetwork::instance().banner_visible());
    seconds(0.3);
    EXPECT_TRUE(client->BannerBool);
    p.set_active(false);
    EXPECT_FALSE(AdNetwork::instance().banner_visible());
    // The second showing finds the banner loaded, so the network's goes up and custom_banners
    // stays at the 1 counted on the first showing.
    p.set_active(true);
    EXPECT_TRUE(AdNetwork::instance().banner_visible());
    EXPECT_TRUE(AdManager::IsBannerOnScreen);
    EXPECT_EQ(custom_banners, 1);
    p.set_active(false);
    EXPECT_FALSE(AdNetwork::instance().banner_visible()) << "hiding the panel hides the banner";
}

TEST_F(BannerTest, WhileTheNetworkOffersNoBannersTheMenuAndLevelPanelsShowNone) {
    // The flags are set by hand, with no load_banner() behind them. With this pair the own banner
    // does not fill the place either, unlike in the test above.
    manager->IsAdmobAvailable = true;
    client->BannerBool = true;
    panel(BANNEROPTION::ShowBanner, MainMenuBanner);
    panel(BANNEROPTION::ShowBanner, InGameBanner);
    seconds(0.3);
    EXPECT_FALSE(AdNetwork::instance().banner_visible());
    EXPECT_EQ(custom_banners, 0);
}

TEST_F(BannerTest, ADefaultPanelShowsOnlyTheOwnBannerAndNeverChecks) {
    // Loaded first, so that the network's banner stays away because of the panel's kind and not
    // for want of a banner.
    load_banner();
    auto& h = panel(BANNEROPTION::ShowBanner, DefaultBanner);
    EXPECT_EQ(custom_banners, 1);
    EXPECT_FALSE(AdNetwork::instance().banner_visible());
    EXPECT_FALSE(h.CanDoCHeck);
    // Long enough for five checks, which would fall on frames 40, 79, 118, 157 and 196.
    backend.frames(200);
    EXPECT_EQ(probe->count("start") + probe->count("stop"), 0);
}

TEST_F(BannerTest, TheOnScreenCheckRunsEveryFortyFrames) {
    auto& h = panel(BANNEROPTION::ShowBanner, LevelEndBanner); // any kind but the default checks
    EXPECT_TRUE(h.CanDoCHeck);
    backend.frames(39);
    EXPECT_EQ(probe->count("start"), 0);
    backend.frame();
    EXPECT_EQ(probe->count("start"), 1) << "the first check on the 40th frame";
    // The countdown starts again at 40 and that frame counts too.
    backend.frames(38);
    // 78 frames have passed. The second check falls on frame 79, so each wait after the first is
    // 39 frames long.
    EXPECT_EQ(probe->count("start"), 1);
    // Set just before frame 79 and without any banner loaded: the check goes by this flag alone.
    AdManager::IsBannerOnScreen = true;
    backend.frame();
    EXPECT_EQ(probe->count("stop"), 1) << "the network's banner is up: the own one stops";
    EXPECT_EQ(probe->count("start"), 1);
}

TEST_F(BannerTest, AHideOptionKeepsTheOwnBannerOffForTheScene) {
    // Capturing starts before the panel is made, because the message is logged while the panel is
    // being shown.
    LogCapture log;
    auto& h = panel(BANNEROPTION::HideBanner, MainMenuBanner);
    EXPECT_TRUE(log.contains("ComeToMe"));
    EXPECT_FALSE(probe->CanShowCustomBanner);
    EXPECT_GE(probe->count("stop"), 1);
    EXPECT_FALSE(h.CanDoCHeck);
    backend.frames(100);
    EXPECT_EQ(probe->count("start"), 0) << "no check runs";
    EXPECT_FALSE(AdNetwork::instance().banner_visible());
    // A later banner panel cannot bring the own banner back: nothing allows it again.
    panel(BANNEROPTION::ShowBanner, LevelEndBanner);
    EXPECT_FALSE(probe->CanShowCustomBanner);
    EXPECT_EQ(probe->count("allow"), 0);
}

TEST_F(BannerTest, APanelFindsTheScenesOwnBannerByItsTag) {
    probe->object().set_tag("custom_banner_timer");
    auto& h = panel(BANNEROPTION::ShowBanner, LevelEndBanner);
    // The link is cleared after panel() has shown the panel, so the lookup by tag has to happen in
    // the 40 frames up to the first check.
    h.banner_script.reset();
    backend.frames(40);
    EXPECT_EQ(probe->count("start"), 1);
    EXPECT_EQ(h.banner_script.get(), &probe->object());
}

TEST_F(BannerTest, ANoBannerPanelHidesTheNetworkBanner) {
    load_banner();
    panel(BANNEROPTION::ShowBanner, MainMenuBanner);
    ASSERT_TRUE(AdNetwork::instance().banner_visible());
    // Starts after the first panel, so the message can only come from the second one.
    LogCapture log;
    panel(BANNEROPTION::NoBanner, MainMenuBanner);
    EXPECT_TRUE(log.contains("ComeToMe 1"));
    EXPECT_FALSE(AdNetwork::instance().banner_visible());
}

TEST_F(BannerTest, TheOwnBannerAloneHidesTheNetworks) {
    load_banner();
    manager->ShowBannerMainMenu(0);
    ASSERT_TRUE(AdNetwork::instance().banner_visible());
    manager->SHOW_Banner_Test();
    EXPECT_FALSE(AdNetwork::instance().banner_visible());
    EXPECT_EQ(custom_banners, 1);
}

TEST_F(AdsTest, CanEnableHidesRemoveButtonsOnceAdsAreRemovedAndGatedControlsAtLevelZero) {
    // A remove button goes when RemoveAds is 1 and ignores the level: row one stays at level 0.
    // Any other control goes at level 0 and ignores RemoveAds: row three stays although ads are
    // removed.
    struct Case {
        bool remove_button;
        int remove_ads;
        int level;
        bool stays;
    } cases[] = {{true, 0, 0, true},
                 {true, 1, 2, false},
                 {false, 1, 1, true},
                 {false, 0, 0, false},
                 {false, 0, 2, true}};
    for (const Case& c : cases) {
        keys::RemoveAds.write(c.remove_ads);
        read_date::MyAdSettingValue = c.level;
        SceneObject& o = engine.create_object("control");
        // Hidden while is_remove_button is set, so the component does not act on the default
        // value; the one frame after showing gives it time to decide.
        o.set_active(false);
        o.add<can_enable>().is_remove_button = c.remove_button;
        o.set_active(true);
        backend.frame();
        EXPECT_EQ(o.active_self(), c.stays)
            << c.remove_button << " " << c.remove_ads << " " << c.level;
    }
}

TEST_F(AdsTest, TheBannerManagerIsOneKeptObject) {
    BannerManager& a = BannerManager::Instance();
    BannerManager& b = BannerManager::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.object().name(), "Banner Manager");
    EXPECT_TRUE(a.object().kept());
    a.Hide_Banner();
    a.TurnCustomBannerOn();
    EXPECT_EQ(custom_banners, 0) << "its hooks are its own, not the ad manager's";
}

} // namespace
} // namespace th::testing
