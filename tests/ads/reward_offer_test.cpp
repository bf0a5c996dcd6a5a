// Rewarded-video offers: what each kind shows, asks for and pays.
#include "ads/ad_fixture.h"

#include "ads/ad_types.h"
#include "ads/reward_video_interface.h"
#include "menus/saved_keys.h"
#include "platform/core/random.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace th::testing {
namespace {

// Each test builds offers with offer(), plays videos with watch() and then reads the saved keys to
// see what was paid. The callback given to offer() sets the fields that choose the kind while the
// object is still inactive, so activation already sees them. Control runs from
// double_coins_pressed() through the ad network's finish() to the payment; tests of amounts and
// caps call VideoAdCompleted() directly and skip the video. Saved keys, the ad network and the
// engine are shared by all offers within a test, so the order of writes, presses and waits
// matters.
class OfferTest : public AdsTest {
  protected:
    OfferTest() { ad_object(); }
    /// An offer button (image, button, a caption child), set up hidden and then shown.
    reward_video_interface& offer(const std::function<void(reward_video_interface&)>& kind) {
        // The counter goes up before use, so names run offer1, offer2 and so on, and two offers in
        // one test stay distinct.
        SceneObject& b = engine.create_object("offer" + std::to_string(++made));
        b.set_active(false);
        b.add<Image>();
        b.add<Button>();
        // The child has to be named "Text", because shown() looks the caption up by that name and
        // uses the result unchecked.
        engine.create_object("Text", &b).add<TextLabel>();
        auto& o = b.add<reward_video_interface>();
        kind(o);
        b.set_active(true);
        backend.frame();
        return o;
    }
    // Both the image and the caption must be on. A false result means at least one of them is off,
    // not that both are.
    static bool shown(reward_video_interface& o) {
        return o.object().get<Image>()->enabled && o.object().child("Text")->active_self();
    }
    /// Asks for the video and watches it to its end.
    void watch(reward_video_interface& o) {
        // The frame between the press and finish() lets the requested video open first; the half
        // second afterwards gives the payment time to arrive before the caller reads any key.
        o.double_coins_pressed();
        backend.frame();
        AdNetwork::instance().finish();
        seconds(0.5);
    }
    int made = 0;
};

TEST_F(OfferTest, AWeaponOfferCountsViewsAndUnlocksOnTheLast) {
    TextLabel& progress = engine.create_object("progress").add<TextLabel>();
    auto& o = offer([&](reward_video_interface& v) {
        v.IsUnlockCarsOrWeapons = true;
        v.num = 4;
        v.HowManyAds = 3;
        v.NumberText = &progress;
    });
    EXPECT_EQ(progress.text, "0/3");
    EXPECT_EQ(keys::VideoAds.read(4), 0);
    for (int view = 1; view <= 3; ++view) {
        EXPECT_TRUE(shown(o)) << "view " << view;
        // Checked before each view, the third included, so the unlock can only come from the last
        // one: with HowManyAds at 3, two views leave the key absent.
        EXPECT_FALSE(keys::weapons_unlocked.exists(4));
        watch(o);
        seconds(1.1); // the repeating check brings the offer back once the next video loads
        EXPECT_EQ(progress.text, std::to_string(view) + "/3");
    }
    EXPECT_EQ(keys::weapons_unlocked.read(4), 1);
    EXPECT_EQ(keys::MyWeapon.read(), 4);
    EXPECT_EQ(keys::weapon_sel_1.read(), 4);
    EXPECT_EQ(keys::Second_current_weapon.read(), 4);
    // A fourth view writes the same keys again.
    watch(o);
    // The view counter does not stop at HowManyAds: three views and one more give 4, while the
    // unlock key stays at 1.
    EXPECT_EQ(keys::VideoAds.read(4), 4);
    EXPECT_EQ(keys::weapons_unlocked.read(4), 1);
}

TEST_F(OfferTest, ACoinOfferWithTheRandomSwitchAddsFromStartUpToButNotEnd) {
    SceneObject& panel = engine.create_object("reward_panel");
    // Starts inactive so that the check at the end proves a payment opened it.
    panel.set_active(false);
    TextLabel& amount = engine.create_object("amount").add<TextLabel>();
    auto& o = offer([&](reward_video_interface& v) {
        v.is_any_panel_to_enable = true;
        v.random_coins_or_not = true;
        v.random_range_start = 0;
        v.random_range_end = 10;
        v.panel_to_enable_for_reward = &panel;
        v.coins_text = &amount;
    });
    std::set<int> seen;
    // Fixed seeds make the draws the same on every run, and emptying the purse each time makes the
    // balance equal to the amount just added.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Random::seed(seed);
        keys::total_coins.write(0);
        o.VideoAdCompleted();
        const int added = keys::total_coins.read();
        EXPECT_GE(added, 0);
        // The end of the range is exclusive: 0 to 10 pays at most 9.
        EXPECT_LE(added, 9);
        EXPECT_EQ(amount.text, std::to_string(added));
        seen.insert(added);
    }
    EXPECT_TRUE(panel.active_self());
    EXPECT_TRUE(seen.count(0) && seen.count(9)) << "both ends of the range come up";
}

TEST_F(OfferTest, AFixedCoinOfferAddsItsAmount) {
    auto& o = offer([](reward_video_interface& v) { v.is_any_panel_to_enable = true; });
    keys::total_coins.write(5);
    watch(o);
    // The offer sets no amount of its own and pays 10, so 5 becomes 15.
    EXPECT_EQ(keys::total_coins.read(), 15);
    EXPECT_FALSE(shown(o)) << "a coin offer closes when used and keeps the state it is left in";
    // A purse near the cap fills up to it and never wraps round.
    keys::total_coins.write(keys::max_coins - 3);
    // There is room for only 3 of the 10 coins, so the balance stops at the cap and the other 7
    // are dropped.
    o.VideoAdCompleted();
    EXPECT_EQ(keys::total_coins.read(), keys::max_coins);
}

TEST_F(OfferTest, TheLevelOfferUnlocksTheNextLevelAndLeavesTheSelection) {
    SceneObject& reward = engine.create_object("reward");
    reward.set_active(false);
    SceneObject& selection = engine.create_object("selection");
    auto& o = offer([&](reward_video_interface& v) {
        v.IsUnlockLevels = true;
        v.panel_to_enable_for_reward = &reward;
        v.LevelSelection = &selection;
    });
    keys::levels_unlocked.write(3);
    watch(o);
    EXPECT_EQ(keys::levels_unlocked.read(), 4);
    EXPECT_TRUE(reward.active_self());
    EXPECT_FALSE(selection.active_self());
    keys::levels_unlocked.write(keys::max_level);
    o.VideoAdCompleted();
    EXPECT_EQ(keys::levels_unlocked.read(), keys::max_level) << "held at the cap";
}

TEST_F(OfferTest, MedicKitAndAirStrikeOffersPayOneEach) {
    auto& medic = offer([](reward_video_interface& v) { v.ifMedicKit = true; });
    auto& strike = offer([](reward_video_interface& v) { v.IfAirstrike = true; });
    // Starting both counts at 1 exposes a payment to the wrong kind: one count would end at 3 or
    // stay at 1 instead of both reaching 2.
    keys::medic_pack_count.write(1);
    keys::air_strike_count.write(1);
    watch(medic);
    // Both offers draw on the same supply of videos, so the second waits until the next one has
    // loaded.
    seconds(1.1);
    watch(strike);
    EXPECT_EQ(keys::medic_pack_count.read(), 2);
    EXPECT_EQ(keys::air_strike_count.read(), 2);
}

TEST_F(OfferTest, ReviveAndGetAmmoPayNothing) {
    SceneObject& ammo_panel = engine.create_object("ammo_panel");
    auto& ammo = offer([&](reward_video_interface& v) {
        v.IsGetAmmoButton = true;
        v.PanelToOffAfterAd_GetAmmo = &ammo_panel;
    });
    // The balance is remembered rather than assumed to be zero, and compared after both offers
    // have been used.
    const int coins = keys::total_coins.read();
    watch(ammo);
    EXPECT_FALSE(ammo_panel.active_self()) << "used, its panel closes";
    auto& revive = offer([](reward_video_interface& v) { v.revive_functionality = true; });
    watch(revive);
    EXPECT_EQ(keys::total_coins.read(), coins);
    EXPECT_EQ(keys::medic_pack_count.read(), 0);
}

TEST_F(OfferTest, OffersHideWhileNoVideoIsReadyAndComeBackWhenOneIs) {
    // This stops later loads only. The video already loaded still plays, which is why the watch
    // below pays one kit.
    AdNetwork::instance().settings().fill_rate = 0.0f;
    auto& medic = offer([](reward_video_interface& v) { v.ifMedicKit = true; });
    watch(medic);
    EXPECT_EQ(keys::medic_pack_count.read(), 1);
    seconds(3);
    EXPECT_FALSE(shown(medic)) << "the next video never loaded";
    EXPECT_FALSE(medic.object().get<Button>()->enabled) << "a hidden offer cannot be tapped";
    AdNetwork::instance().settings().fill_rate = 1.0f;
    // Raising the fill rate loads nothing by itself, so a new request is made; the wait then
    // covers the load and the offer's next repeating check.
    client->LoadOrvaneAds();
    seconds(1.5);
    EXPECT_TRUE(shown(medic));
}

TEST_F(OfferTest, RemovedAdsOrOfflineHideEveryOffer) {
    keys::RemoveAds.write(1);
    auto& medic = offer([](reward_video_interface& v) { v.ifMedicKit = true; });
    auto& coins = offer([](reward_video_interface& v) { v.is_any_panel_to_enable = true; });
    EXPECT_FALSE(shown(medic));
    EXPECT_FALSE(shown(coins));
    // With the key cleared again, being offline is the only reason left for the third offer to
    // hide.
    keys::RemoveAds.write(0);
    InternetReachability::force(false);
    auto& strike = offer([](reward_video_interface& v) { v.IfAirstrike = true; });
    EXPECT_FALSE(shown(strike));
}

TEST_F(OfferTest, PressingWithNoVideoLeavesNothingPendingSoALaterInterstitialPaysNothing) {
    client->RewardVideoBool = false;
    auto& coins = offer([](reward_video_interface& v) { v.is_any_panel_to_enable = true; });
    keys::total_coins.write(0);
    coins.double_coins_pressed();
    // This is the mark of a waiting reward. Left set, it could let the interstitial finished below
    // pay the coin offer.
    EXPECT_FALSE(manager->DoubleCoinsButtonObj);
    manager->ShowInterstitial(LevelEndInterstitial, false);
    backend.frame();
    AdNetwork::instance().finish();
    seconds(0.5);
    EXPECT_EQ(keys::total_coins.read(), 0);
}

TEST_F(OfferTest, WithoutAnAdObjectTheOfferHidesAndAsksForNothing) {
    // The frame after destroy() lets the removal take effect before the offer starts and looks for
    // the ad object.
    engine.destroy(manager->object());
    backend.frame();
    auto& medic = offer([](reward_video_interface& v) { v.ifMedicKit = true; });
    EXPECT_FALSE(shown(medic));
    medic.double_coins_pressed();
    backend.frame();
    EXPECT_EQ(shows(rewarded), 0);
}

} // namespace
} // namespace th::testing
