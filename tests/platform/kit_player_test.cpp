// The player: hit points from the saved armour, death and the referee, healing, the zoom
// slider's touch.
#include "kit_fixture.h"

#include "platform/kit/fps_player.h"

#include <cmath>
#include <limits>
#include <optional>

namespace th::testing {
namespace {

class KitPlayerTest : public KitTest {
  protected:
    // The saved armour has to be in the store before this call: the tests read hitPoints straight
    // after it, without running a frame.
    FPSPlayer& make_player() {
        SceneObject& o = engine.create_object("Player");
        o.set_tag("Player");
        return o.add<FPSPlayer>();
    }
};

TEST_F(KitPlayerTest, HitPointsComeFromTheSavedArmourAndTheMaximumIsTwiceThat) {
    struct Case {
        // An empty optional stands for a key that is not in the store.
        std::optional<float> saved;
        float hit_points;
    };
    const Case cases[] = {
        {std::nullopt, 100.0f},
        {121.0f, 121.0f},
        {110.0f, 110.0f},
        // Broken values would kill at the first hit or never: the player starts as new.
        {0.0f, 100.0f},
        {-5.0f, 100.0f},
        {std::numeric_limits<float>::quiet_NaN(), 100.0f},
    };
    for (const Case& c : cases) {
        // Clears what the previous case stored; otherwise a case without a saved value would read
        // its predecessor's.
        store->remove("PlayerArmour");
        if (c.saved) store->set_float("PlayerArmour", *c.saved);
        FPSPlayer& p = make_player();
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "absent");
        EXPECT_FLOAT_EQ(p.hitPoints, c.hit_points);
        // For a rejected value the maximum follows the replacement, not the stored number: a saved
        // -5 gives 100 hit points and a maximum of 200.
        EXPECT_FLOAT_EQ(p.maximumHitPoints, 2.0f * c.hit_points);
    }
}

TEST_F(KitPlayerTest, ArmourStoredAsAnotherKindCountsAsAbsent) {
    // The key exists but holds an int, so the 150 is not converted and the player starts with the
    // default 100.
    store->set_int("PlayerArmour", 150);
    EXPECT_FLOAT_EQ(make_player().hitPoints, 100.0f);
}

TEST_F(KitPlayerTest, RunningOutOfHitPointsCallsGameFailExactlyOnce) {
    SceneObject& referee = engine.create_object("referee");
    KitProbe& probe = referee.add<KitProbe>();
    FPSPlayer& p = make_player();
    p.set_game_manager(referee);
    // set_game_manager takes the object and finds the probe on it.
    ASSERT_EQ(p.GameManagerScript.get(), &probe);
    int deaths = 0;
    p.onDeath.add([&] { ++deaths; });

    // 100 - 60 leaves 40, which the next hit takes exactly. This pins down that zero already
    // counts as dead.
    p.ApplyDamage(60.0f);
    EXPECT_EQ(probe.calls, 0);
    p.ApplyDamage(40.0f); // exactly to zero
    EXPECT_TRUE(p.dead());
    EXPECT_FLOAT_EQ(p.hitPoints, 0.0f);
    p.ApplyDamage(10.0f);
    // Damage after death is tried both by direct call and by message, as either way could report
    // the death a second time.
    engine.send_message(p.object(), "ApplyDamage", 25.0f);
    EXPECT_EQ(count("referee:CallGameFail"), 1);
    EXPECT_EQ(deaths, 1);
    // The dead are not healed.
    p.use_medic_kit();
    EXPECT_FLOAT_EQ(p.hitPoints, 0.0f);
}

TEST_F(KitPlayerTest, DamageThatIsNotPositiveChangesNothing) {
    FPSPlayer& p = make_player();
    int reports = 0;
    p.onHealthChanged.add([&](float) { ++reports; });
    // NaN compares false with everything, so a plain test for d <= 0 would let it through and
    // spoil the hit points.
    for (float d : {0.0f, -20.0f, std::numeric_limits<float>::quiet_NaN()})
        p.ApplyDamage(d);
    EXPECT_FLOAT_EQ(p.hitPoints, 100.0f);
    EXPECT_EQ(reports, 0);
}

TEST_F(KitPlayerTest, MedicKitMessageHealsFiftyCappedAtTheMaximum) {
    store->set_float("PlayerArmour", 100.0f);
    FPSPlayer& p = make_player();
    std::vector<float> reported;
    p.onHealthChanged.add([&](float h) { reported.push_back(h); });
    // 100 - 70 leaves 30, and four kits then give 80, 130, 180 and 200. The last would reach 230
    // but stops at the maximum.
    p.ApplyDamage(70.0f);
    engine.send_message(p.object(), "use_medic_kit");
    EXPECT_FLOAT_EQ(p.hitPoints, 80.0f);
    engine.send_message(p.object(), "use_medic_kit");
    engine.send_message(p.object(), "use_medic_kit");
    EXPECT_FLOAT_EQ(p.hitPoints, 180.0f);
    engine.send_message(p.object(), "use_medic_kit");
    EXPECT_FLOAT_EQ(p.hitPoints, 200.0f) << "capped at twice the armour";
    // Healing is reported as well as damage, and the value reported is the one after the cap.
    EXPECT_EQ(reported, (std::vector<float>{30.0f, 80.0f, 130.0f, 180.0f, 200.0f}));
}

TEST_F(KitPlayerTest, HealthFillIsHitPointsOverAHundredHeldWithinZeroAndOne) {
    store->set_float("PlayerArmour", 150.0f);
    FPSPlayer& p = make_player();
    // 150 hit points over 100 would be 1.5, held at 1, so the bar stays full until more than 50
    // points are lost. After 75 damage it shows 0.75.
    EXPECT_FLOAT_EQ(p.health_fill(), 1.0f);
    p.ApplyDamage(75.0f);
    EXPECT_FLOAT_EQ(p.health_fill(), 0.75f);
    p.ApplyDamage(500.0f);
    EXPECT_FLOAT_EQ(p.health_fill(), 0.0f);
}

TEST_F(KitPlayerTest, ZoomSliderMessagesHoldAndReleaseATouch) {
    FPSPlayer& p = make_player();
    EXPECT_EQ(p.held_touch(), FPSPlayer::no_touch);
    // The message carries the number of the touch to hold; "now_move" needs none and puts back
    // no_touch.
    engine.send_message(p.object(), "do_not_move", 3);
    EXPECT_EQ(p.held_touch(), 3);
    engine.send_message(p.object(), "now_move");
    EXPECT_EQ(p.held_touch(), FPSPlayer::no_touch);
}

} // namespace
} // namespace th::testing
