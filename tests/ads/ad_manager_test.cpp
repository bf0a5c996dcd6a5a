// The interstitial policy, the priority walks, rewarded videos and the network client's callbacks,
// against the local ad network.
#include "ads/ad_fixture.h"

#include "ads/ad_types.h"
#include "ads/reward_video_interface.h"
#include "menus/saved_keys.h"

namespace th::testing {
namespace {

TEST_F(AdsTest, StartingLoadsTheInterstitialAndTheRewardedVideoButNotTheBanner) {
    ad_object(false);
    manager->InitializeAds();
    EXPECT_FALSE(AdNetwork::instance().initialized()) << "nothing is answered inside the call";
    backend.frame();
    EXPECT_FALSE(client->InterstitialBool) << "answers come after the network's latency";
    seconds(0.5);
    EXPECT_TRUE(client->InterstitialBool);
    EXPECT_TRUE(client->RewardVideoBool);
    EXPECT_FALSE(client->BannerBool);
    EXPECT_EQ(AdNetwork::instance().loads_requested(banner_id), 0);
}

TEST_F(AdsTest, AFailedStartIsLoggedAndEveryMomentKeepsAskingTheNetwork) {
    ad_object(false);
    client->GameId.clear();
    LogCapture log;
    manager->InitializeAds();
    seconds(0.5);
    EXPECT_TRUE(log.contains("Init Failed: [INVALID_ARGUMENT]"));
    EXPECT_FALSE(client->InterstitialBool);
    read_date::MyAdSettingValue = 1;
    manager->ShowInterstitial(LevelEndInterstitial, false);
    EXPECT_EQ(custom_interstitials, 1) << "the own interstitial stands in";
    EXPECT_EQ(AdNetwork::instance().loads_requested(interstitial), 1);
}

TEST_F(AdsTest, RemovedAdsOfferNothingButTheBannerStillHides) {
    ad_object();
    read_date::MyAdSettingValue = 2;
    manager->ShowBannerMainMenu(0);
    seconds(0.5);
    manager->ShowBannerMainMenu(0);
    ASSERT_TRUE(AdNetwork::instance().banner_visible());
    keys::RemoveAds.write(1);
    for (int type = SettingsInterstitial; type <= SimpleInterstitial; ++type)
        manager->ShowInterstitial(type, true);
    manager->ShowBanner(DefaultBanner);
    manager->ShowBannerInGame(0);
    seconds(0.2);
    EXPECT_EQ(shows(interstitial), 0);
    EXPECT_EQ(custom_interstitials, 0);
    EXPECT_EQ(custom_banners, 1) << "only the one asked for before ads were removed";
    EXPECT_FALSE(manager->IsRewardedVideiLoaded_Victory());
    EXPECT_FALSE(manager->IsRewardedVideiLoaded_NotEnoughCoins());
    manager->HideBanner();
    EXPECT_FALSE(AdNetwork::instance().banner_visible());
    EXPECT_FALSE(AdManager::IsBannerOnScreen);
}

TEST_F(AdsTest, OfflineShowsNothing) {
    ad_object();
    read_date::MyAdSettingValue = 2;
    InternetReachability::force(false);
    for (int type = SettingsInterstitial; type <= SimpleInterstitial; ++type)
        manager->ShowInterstitial(type, false);
    EXPECT_EQ(shows(interstitial), 0);
    EXPECT_EQ(custom_interstitials, 0);
    EXPECT_FALSE(manager->IsRewardedVideiLoaded_Victory());
}

TEST_F(AdsTest, LevelOneNeverGetsALevelStartInterstitial) {
    ad_object();
    GameManager::level_no = 1;
    for (int level : {0, 1, 2}) {
        read_date::MyAdSettingValue = level;
        for (int i = 0; i < 8; ++i)
            manager->ShowInterstitial(LevelStartInterstitial, false);
    }
    EXPECT_EQ(shows(interstitial), 0);
    EXPECT_EQ(custom_interstitials, 0);
    EXPECT_FALSE(keys::CounterForLevelStart.exists());
}

TEST_F(AdsTest, AtLevelZeroEveryFourthLevelStartShows) {
    ad_object();
    std::vector<int> shown_at;
    for (int start = 1; start <= 12; ++start) {
        const int before = shows(interstitial);
        manager->ShowInterstitial(LevelStartInterstitial, false);
        if (shows(interstitial) > before) {
            shown_at.push_back(start);
            EXPECT_EQ(keys::CounterForLevelStart.read(), 1)
                << "the counter starts again after a show";
        }
        finish_ad();
    }
    EXPECT_EQ(shown_at, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(custom_interstitials, 0);
}

TEST_F(AdsTest, AStartOfTheRunForgetsTheCounter) {
    ad_object();
    for (int i = 0; i < 3; ++i)
        manager->ShowInterstitial(LevelStartInterstitial, false);
    EXPECT_EQ(keys::CounterForLevelStart.read(), 4);
    manager->InitializeAds();
    EXPECT_FALSE(keys::CounterForLevelStart.exists());
}

TEST_F(AdsTest, MomentsByAdSettingLevel) {
    struct Case {
        int type;
        int level;
        bool shows;
    } cases[] = {
        {SettingsInterstitial, 0, false},  {SettingsInterstitial, 1, false},
        {SettingsInterstitial, 2, true},   {ExitInterstitial, 0, false},
        {ExitInterstitial, 1, false},      {ExitInterstitial, 2, true},
        {PauseInterstitial, 0, false},     {PauseInterstitial, 1, false},
        {PauseInterstitial, 2, true},      {PauseInterstitial, 5, true},
        {LevelEndInterstitial, 0, true},   {LevelEndInterstitial, 1, true},
        {LevelStartInterstitial, 1, true}, {LevelStartInterstitial, 2, true},
    };
    ad_object();
    for (const Case& c : cases) {
        read_date::MyAdSettingValue = c.level;
        const int before = shows(interstitial);
        manager->ShowInterstitial(c.type, true);
        EXPECT_EQ(shows(interstitial) - before, c.shows ? 1 : 0)
            << "moment " << c.type << " at level " << c.level;
        finish_ad();
    }
    EXPECT_EQ(custom_interstitials, 0) << "the network's interstitial was loaded every time";
}

TEST_F(AdsTest, WithoutALoadedInterstitialTheWalkLoadsOneAndShowsTheOwnInTheSameCall) {
    ad_object();
    client->InterstitialBool = false;
    read_date::MyAdSettingValue = 1;
    const int loads = AdNetwork::instance().loads_requested(interstitial);
    manager->ShowInterstitial(LevelEndInterstitial, false);
    EXPECT_EQ(custom_interstitials, 1);
    EXPECT_EQ(AdNetwork::instance().loads_requested(interstitial), loads + 1);
    EXPECT_EQ(shows(interstitial), 0);
}

TEST_F(AdsTest, LevelEndAtLevelZeroShowsTheNetworksButNeverTheOwn) {
    ad_object();
    manager->ShowInterstitial(LevelEndInterstitial, false);
    EXPECT_EQ(shows(interstitial), 1);
    EXPECT_FALSE(client->InterstitialBool) << "the flag goes the moment the ad is shown";
    finish_ad();
    client->InterstitialBool = false;
    manager->ShowInterstitial(LevelEndInterstitial, false);
    EXPECT_EQ(custom_interstitials, 0);
    read_date::MyAdSettingValue = 0;
    manager->ShowInterstitial(SimpleInterstitial, false);
    AdManager::show_custom_inst();
    EXPECT_EQ(custom_interstitials, 0);
    read_date::MyAdSettingValue = 1;
    manager->ShowInterstitial(SimpleInterstitial, false);
    EXPECT_EQ(custom_interstitials, 1);
}

TEST_F(AdsTest, ShowsReloadFifteenSecondsOfGameTimeLater) {
    ad_object();
    AdNetwork::instance().settings().fill_rate = 0.0f; // the load after the show fails
    manager->ShowInterstitial(LevelEndInterstitial, false);
    finish_ad();
    ASSERT_FALSE(client->InterstitialBool);
    AdNetwork::instance().settings().fill_rate = 1.0f;
    engine.set_time_scale(0.0f);
    seconds(20);
    EXPECT_FALSE(client->InterstitialBool) << "the reload waits while the game is frozen";
    engine.set_time_scale(1.0f);
    seconds(14);
    EXPECT_FALSE(client->InterstitialBool);
    seconds(1);
    EXPECT_TRUE(client->InterstitialBool);
}

TEST_F(AdsTest, TheNetworksCallbacksComeInOrderAndNeverInsideTheCall) {
    ad_object();
    LogCapture log;
    manager->ShowInterstitial(LevelEndInterstitial, false);
    EXPECT_FALSE(log.contains("Show started")) << "not inside the call";
    backend.frame();
    EXPECT_TRUE(log.contains("Show started Interstitial_Android"));
    EXPECT_TRUE(AdNetwork::instance().on_screen().has_value());
    seconds(1.2); // headless, the ad ends after its duration
    EXPECT_FALSE(AdNetwork::instance().on_screen().has_value());
    ASSERT_TRUE(log.contains("Show completed completed Interstitial_Android"));
    size_t started = 0, completed = 0;
    for (size_t i = 0; i < log.lines.size(); ++i) {
        if (log.lines[i].find("Show started") != std::string::npos) started = i;
        if (log.lines[i].find("Show completed") != std::string::npos) completed = i;
    }
    EXPECT_LT(started, completed);
}

TEST_F(AdsTest, ALoadFailureClearsTheFlag) {
    ad_object();
    AdNetwork::instance().settings().fill_rate = 0.0f;
    LogCapture log;
    client->load(client->InterstitialString);
    seconds(0.3);
    EXPECT_TRUE(log.contains("Not  Loaded     Interstitial_Android"));
    EXPECT_FALSE(client->InterstitialBool);
    EXPECT_TRUE(client->RewardVideoBool) << "only the failed placement";
}

TEST_F(AdsTest, AnyOtherPlacementIsAskedToLoadAndIsNotReady) {
    ad_object();
    EXPECT_FALSE(client->IsPlacementReady("Banner_Android"));
    EXPECT_EQ(AdNetwork::instance().loads_requested(banner_id), 1);
    seconds(0.3);
    EXPECT_TRUE(client->BannerBool);
}

TEST_F(AdsTest, RewardedVideoWithNoneLoadedClearsTheTarget) {
    ad_object();
    client->RewardVideoBool = false;
    SceneObject& offer = engine.create_object("offer");
    manager->DoubleCoinsButtonObj = &offer;
    manager->ShowRewardVideoAd_NotEnoughCoins();
    EXPECT_FALSE(manager->DoubleCoinsButtonObj);
    EXPECT_EQ(shows(rewarded), 0);
}

TEST_F(AdsTest, ASkippedVideoPaysNothingAndACompletedOnePaysOnceAndReloads) {
    ad_object();
    keys::medic_pack_count.write(0);
    SceneObject& button = engine.create_object("offer");
    auto& offer = button.add<reward_video_interface>();
    offer.ifMedicKit = true;
    backend.frame();

    offer.double_coins_pressed();
    EXPECT_EQ(manager->DoubleCoinsButtonObj.get(), &button);
    backend.frame();
    ASSERT_EQ(shows(rewarded), 1);
    AdNetwork::instance().skip();
    seconds(0.5);
    EXPECT_EQ(keys::medic_pack_count.read(), 0) << "a skipped video pays nothing";
    EXPECT_EQ(manager->DoubleCoinsButtonObj.get(), &button)
        << "the target stays until a completed show";

    ASSERT_TRUE(client->RewardVideoBool) << "loaded again after the show";
    const int loads = AdNetwork::instance().loads_requested(rewarded);
    manager->ShowRewardVideoAd_Victory();
    backend.frame();
    AdNetwork::instance().finish();
    seconds(0.5);
    EXPECT_EQ(keys::medic_pack_count.read(), 1);
    EXPECT_FALSE(manager->DoubleCoinsButtonObj);
    EXPECT_GE(AdNetwork::instance().loads_requested(rewarded), loads + 1);
    EXPECT_TRUE(client->RewardVideoBool);

    // Another completed video with nothing pending pays nothing.
    manager->ShowRewardVideoAd_Victory();
    backend.frame();
    AdNetwork::instance().finish();
    seconds(0.5);
    EXPECT_EQ(keys::medic_pack_count.read(), 1);
}

TEST_F(AdsTest, AnInterstitialAfterASkippedVideoDoesNotPayForTheVideo) {
    ad_object();
    keys::medic_pack_count.write(0);
    SceneObject& button = engine.create_object("offer");
    button.add<reward_video_interface>().ifMedicKit = true;
    backend.frame();
    button.get<reward_video_interface>()->double_coins_pressed();
    backend.frame();
    AdNetwork::instance().skip();
    seconds(0.5);
    manager->ShowInterstitial(LevelEndInterstitial, false);
    backend.frame();
    ASSERT_EQ(shows(interstitial), 1);
    AdNetwork::instance().finish();
    seconds(0.5);
    EXPECT_EQ(keys::medic_pack_count.read(), 0);
}

TEST_F(AdsTest, AFailedShowIsLoggedOnly) {
    ad_object();
    AdNetwork::instance().settings().result = AdShowState::failed;
    LogCapture log;
    manager->ShowInterstitial(LevelEndInterstitial, false);
    EXPECT_FALSE(client->InterstitialBool);
    seconds(0.2);
    EXPECT_TRUE(log.contains("Show failed Interstitial_Android"));
    EXPECT_FALSE(AdNetwork::instance().on_screen().has_value());
    EXPECT_FALSE(client->InterstitialBool) << "not loaded again until the deferred reload";
    seconds(15.5);
    EXPECT_TRUE(client->InterstitialBool);
}

TEST_F(AdsTest, AClientThatGoesIsNeverCalledBack) {
    ad_object();
    manager->ShowInterstitial(LevelEndInterstitial, false);
    client->load(client->RewardVideoString);
    engine.destroy(manager->object());
    backend.frame();
    LogCapture log;
    seconds(2); // the show ends and the load answers with nobody listening
    EXPECT_FALSE(AdNetwork::instance().on_screen().has_value());
    EXPECT_FALSE(log.contains("Show completed"));
    EXPECT_FALSE(log.contains("Loaded"));
}

} // namespace
} // namespace th::testing
