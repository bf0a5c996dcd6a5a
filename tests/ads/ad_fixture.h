#pragma once
// Ads tests: a fresh engine at the fixed step, saved state in memory, the internet reachable, the
// local ad network and the remote configuration reset, today fixed, and the persistent ad object
// with its manager and network client (started, its placements loaded).
#include "ads/ad_manager.h"
#include "ads/ad_network_client.h"
#include "ads/read_date.h"
#include "level/game_manager.h"
#include "platform/app/application.h"
#include "platform/app/clock.h"
#include "platform/app/internet_reachability.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ad_network.h"
#include "platform/services/remote_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <memory>
#include <string>

namespace th::testing {

inline constexpr const char* interstitial = "Interstitial_Android";
inline constexpr const char* rewarded = "Rewarded_Android";
inline constexpr const char* banner_id = "Banner_Android";

class AdsTest : public ::testing::Test {
  protected:
    AdsTest() : backend(engine) {
        Prefs::install(store.get());
        InternetReachability::force(true);
        AdNetwork::instance().reset();
        AdNetworkSettings s;
        s.load_latency = 0.1f;
        s.show_duration = 1.0f;
        AdNetwork::instance().configure(s);
        RemoteConfig::instance().reset();
        Clock::set_today(Clock::parse("2026-12-23")); // a Wednesday
        Application::set_development_build(false);
        read_date::MyAdSettingValue = 0;
        AdManager::IsBannerOnScreen = false;
        AdManager::On_Show_Custom_Interstitial.clear();
        AdManager::On_Show_Custom_Banner.clear();
        AdManager::On_Hide_Custom_Banner.clear();
        GameManager::level_no = 2;
        custom_interstitials = 0;
        custom_banners = 0;
        AdManager::On_Show_Custom_Interstitial.subscribe([this] { ++custom_interstitials; });
        AdManager::On_Show_Custom_Banner.subscribe([this] { ++custom_banners; });
    }
    ~AdsTest() override {
        AdManager::On_Show_Custom_Interstitial.clear();
        AdManager::On_Show_Custom_Banner.clear();
        AdNetwork::instance().reset();
        RemoteConfig::instance().reset();
        Clock::set_today(std::nullopt);
        InternetReachability::force(std::nullopt);
        read_date::MyAdSettingValue = 0;
        GameManager::level_no = 1;
        Prefs::install(nullptr);
    }

    /// The ad object with its manager and client, started; waits until its placements load.
    AdManager& ad_object(bool start = true) {
        SceneObject& ads = engine.create_object("ads_obj");
        ads.set_tag("ads_obj");
        manager = &ads.add<AdManager>();
        manager->IsAdmobAvailable = false;
        client = &ads.add<AdNetworkClient>();
        client->GameId = "test-game";
        if (start) {
            manager->InitializeAds();
            seconds(0.5);
        }
        return *manager;
    }
    void seconds(double s) { backend.frames(static_cast<int64_t>(s * 60.0 + 0.5)); }
    int shows(const char* placement) const {
        return AdNetwork::instance().shows_started(placement);
    }
    /// Ends the ad on screen (if any) and lets the network answer and reload.
    void finish_ad() {
        AdNetwork::instance().finish();
        seconds(0.5);
    }

    std::unique_ptr<PrefStore> store = PrefStore::in_memory();
    Engine engine;
    HeadlessBackend backend;
    AdManager* manager = nullptr;
    AdNetworkClient* client = nullptr;
    int custom_interstitials = 0;
    int custom_banners = 0;
};

} // namespace th::testing
