// The end of a level: the results routine, coins and progress, the rate decision, the reward
// panels, and the value labels.
#include "hud_fixture.h"

#include "ads/ad_manager.h"
#include "ads/ad_types.h"

#include <cmath>
#include <limits>
#include <set>

namespace th::testing {
namespace {

// Results are reached by ending the level directly, without a fight, so tests choose the kill
// count and can work out the pay. The store outlives next_scene, and coins, unlocks and win counts
// carry on from level to level as in a long run of play.
class ResultsTest : public HudTest {
  protected:
    // The base constructor has already installed the preference store, so these marks land in it.
    // They keep the first tutorial from replacing the opening wave.
    ResultsTest() {
        keys::TutFirstLevel.mark();
        keys::TutSecondLevel.mark();
    }
    /// Plays level `level` to a win with `kills` counted, and lets the results run.
    void won_with(int level, int kills) {
        // The count is written between starting the level and winning it, so it is the number the
        // results work from. The enemies are still alive at that point.
        play_level(level);
        GameManager::soldier_killed = kills;
        gm->CallGameWon();
        finish_results();
    }
    void next_scene() {
        for (SceneObject* r : engine.roots())
            engine.destroy(*r);
        backend.frame();
    }
};

TEST_F(ResultsTest, LostLevelSavesNothingAndShowsOnlyTheFailedPanel) {
    SceneObject& ads = engine.create_object("ads");
    ads.set_tag("ads_obj");
    AdManager& manager = ads.add<AdManager>();
    // The savings start at values other than 0, and level 3 is the newest one unlocked, so a win
    // here would change both. That gives the "unchanged" checks below something to catch.
    keys::total_coins.write(50);
    keys::levels_unlocked.write(3);
    play_level(3);
    GameManager::soldier_killed = 7;
    gm->CallGameFail();
    EXPECT_FALSE(crosshair->active_self()) << "the crosshair goes at once";
    EXPECT_TRUE(gui->Weapons->active_self()) << "the rest waits for the results";
    finish_results();

    EXPECT_TRUE(gui->level_fail_panel->active_self());
    EXPECT_FALSE(gui->level_success_panel->active_self());
    for (const ObjectHandle* p : {&gui->ingame_penel, &gui->pause_panel, &gui->scrath_panel})
        EXPECT_FALSE((*p)->active_self()) << (*p)->name();
    EXPECT_EQ(text(gui->game_end_enimies_killed_count.get()), "7");
    EXPECT_EQ(text(gui->game_end_total_coins.get()), "") << "the coins computed are not shown";
    EXPECT_EQ(keys::total_coins.read(), 50);
    EXPECT_EQ(keys::levels_unlocked.read(), 3);
    EXPECT_FALSE(keys::RunningLevel.exists());
    EXPECT_FALSE(keys::PlayerArmour.exists());
    EXPECT_EQ(keys::Playing_first_time.read(), 0);
    EXPECT_EQ(device.count("good_job_a") + device.count("good_job_b") + device.count("good_job_c"),
              0);
    ASSERT_FALSE(manager.requests().empty());
    // Level 3 also asks for an ad at its start, so the last request is the one to look at.
    EXPECT_EQ(manager.requests().back().type, LevelEndInterstitial);
    EXPECT_FALSE(manager.requests().back().date_checker);
}

TEST_F(ResultsTest, EndPutsTheFightAwayAndSwitchesAutoFireOffWithoutSavingIt) {
    keys::AutoShoot.write(1);
    play_level(2);
    ASSERT_TRUE(aid->IsAutoShootAllowed);
    // Ending the level by hand leaves its enemies alive, which gives the results a wave to hide.
    gm->CallGameWon();
    // The delay before the results is longer than this second, so auto-fire and the canvas must
    // still be as they were in play.
    backend.frames(60); // 1 s: still waiting
    EXPECT_TRUE(aid->IsAutoShootAllowed);
    EXPECT_TRUE(gui->GamePlayCanvas->active_self());
    finish_results();
    EXPECT_FALSE(aid->IsAutoShootAllowed);
    EXPECT_FALSE(gui->Active);
    EXPECT_EQ(autoshoot_image->sprite, off_picture);
    // The switch-off at the end is not the player's choice. Saving it would turn auto-fire off in
    // the next level.
    EXPECT_EQ(keys::AutoShoot.read(), 1);
    for (const ObjectHandle* o :
         {&gui->Weapons, &gui->GamePlayCanvas, &gui->GamePLayUiCanvas, &starter->FpsPlayer})
        EXPECT_FALSE((*o)->active_self()) << (*o)->name();
    for (const ObjectHandle& e : waves_->EnemySpawned) {
        // A handle is empty once its enemy is gone, so it is tested before use.
        if (e) {
            EXPECT_FALSE(e->active_self()) << "the wave is hidden";
        }
    }
    EXPECT_TRUE(gui->level_success_panel->active_self());
}

TEST_F(ResultsTest, NewestLevelPaysKillsPlusItsBonusAndUnlocksTheNextAReplayPaysKillsOnly) {
    keys::total_coins.write(100);
    keys::levels_unlocked.write(3);
    // Level 3 equals the saved unlock count, which makes it the newest level and earns the bonus.
    won_with(3, 10);
    const int first = gui->total_coins;
    // Ten kills at 20 to 24 coins give 200 to 240, and the bonus for level 3 adds 35. Taking the
    // 35 off must leave a multiple of 10, since all ten kills pay the same.
    EXPECT_TRUE(first >= 235 && first <= 275 && (first - 35) % 10 == 0) << first;
    EXPECT_EQ(keys::total_coins.read(), 100 + first);
    EXPECT_EQ(keys::levels_unlocked.read(), 4);
    EXPECT_EQ(text(gui->game_end_total_coins.get()), std::to_string(first));
    EXPECT_EQ(text(gui->game_end_enimies_killed_count.get()), "10");
    next_scene();

    // Level 2 is now below the unlock count of 4, so this is a replay: the same 200 to 240 for
    // kills and no bonus.
    won_with(2, 10);
    const int replay = gui->total_coins;
    EXPECT_TRUE(replay >= 200 && replay <= 240 && replay % 10 == 0) << replay;
    EXPECT_EQ(keys::total_coins.read(), 100 + first + replay);
    EXPECT_EQ(keys::levels_unlocked.read(), 4) << "a replay unlocks nothing";
}

TEST_F(ResultsTest, CoinsPerKillAreDrawnFromTwentyToTwentyFourOncePerLevel) {
    // With five levels unlocked, level 2 is a replay. No bonus is mixed in, and the pay divided by
    // 3 is the price of one kill.
    keys::levels_unlocked.write(5);
    std::set<int> per_kill;
    // Forty draws over five prices leave little room for one to be missed: with even odds the
    // chance is below one in a thousand, and the fixed seed keeps the outcome the same each run.
    for (int i = 0; i < 40; ++i) {
        won_with(2, 3);
        // One price holds for the whole level. Separate draws such as 20 + 21 + 21 = 62 would not
        // divide by 3.
        ASSERT_EQ(gui->total_coins % 3, 0);
        per_kill.insert(gui->total_coins / 3);
        next_scene();
    }
    EXPECT_EQ(per_kill, (std::set<int>{20, 21, 22, 23, 24}));
}

TEST_F(ResultsTest, BeatingLevelNineAddsThreeAirStrikesOtherLevelsDoNot) {
    struct Case {
        int level;
        int strikes_after;
    };
    // Levels 8 and 10 stand on either side of 9 to show that the three extra strikes, 2 + 3 = 5,
    // belong to that level alone.
    for (const Case& c : std::vector<Case>{{8, 2}, {9, 5}, {10, 2}}) {
        keys::air_strike_count.write(2);
        // The unlock count is set to the level being played, so each row beats its newest level
        // and not an old one.
        keys::levels_unlocked.write(c.level);
        won_with(c.level, 1);
        EXPECT_EQ(keys::air_strike_count.read(), c.strikes_after) << c.level;
        EXPECT_EQ(keys::levels_unlocked.read(), c.level + 1) << c.level;
        next_scene();
    }
}

TEST_F(ResultsTest, EverySixthWinRaisesTheArmourByATenth) {
    keys::levels_unlocked.write(1);
    for (int win = 1; win <= 11; ++win) {
        won_with(1, 0);
        // The count starts at 1, so it reads 2 after the first win. It reaches 6 with the fifth
        // win and 12 with the eleventh, and those are the wins that raise the armour.
        EXPECT_EQ(keys::RunningLevel.read(), win + 1) << win;
        if (win < 5) {
            EXPECT_FALSE(keys::PlayerArmour.exists()) << win;
        } else if (win < 11) {
            EXPECT_FLOAT_EQ(keys::PlayerArmour.read(), 110.0f) << win;
        } else {
            // The tenth is taken of the current value, so 110 becomes 121 and not 120. The
            // tolerance allows for float rounding in the repeated multiplication.
            EXPECT_NEAR(keys::PlayerArmour.read(), 121.0f, 1e-3f);
        }
        next_scene();
    }
}

// A long career stops at the caps: nothing saved wraps round to a negative number or turns
// infinite, and a value already past a cap (an old save) is not taken away.
TEST_F(ResultsTest, CoinsLevelsWinsAndArmourStopAtTheirCaps) {
    // A coins_after of -1 means the exact balance is not compared, because the price per kill is
    // drawn at random.
    struct Case {
        const char* name;
        int coins, unlocked, wins;
        float armour;
        int coins_after, unlocked_after, wins_after;
        float armour_after;
    };
    // The largest float is about 3.4e38, so this is a finite value far past any cap, and it must
    // be left as it is.
    const float big = 3.0e38f;
    const float inf = std::numeric_limits<float>::infinity();
    // In the second row 3 coins fit under the cap but two kills pay at least 40, so the balance
    // stops at max_coins, and a tenth on 999,990 stops at max_armour. Infinite or NaN armour
    // counts as the starting 100, and the sixth step then gives 110.
    for (const Case& c : std::vector<Case>{
             {"at the limits of int", 2147483647, 2147483647, 2147483646, big, 2147483647,
              2147483647, 2147483646, big},
             {"just under the caps", keys::max_coins - 3, keys::max_level, keys::max_level - 11,
              999'990.0f, keys::max_coins, keys::max_level, keys::max_level - 10, keys::max_armour},
             {"armour that already overflowed", 10, 1, 5, inf, -1, 2, 6, 110.0f},
             {"armour that is not a number", 10, 1, 5, std::numeric_limits<float>::quiet_NaN(), -1,
              2, 6, 110.0f},
         }) {
        SCOPED_TRACE(c.name);
        keys::total_coins.write(c.coins);
        keys::levels_unlocked.write(c.unlocked);
        keys::RunningLevel.write(c.wins);
        keys::PlayerArmour.write(c.armour);
        // A huge unlock count is played as level 40, which is then a replay, so the unlock count
        // stays put. The rows with 1 unlocked play their newest level and go to 2.
        won_with(c.unlocked > 40 ? 40 : c.unlocked, 2);
        if (c.coins_after >= 0) {
            EXPECT_EQ(keys::total_coins.read(), c.coins_after);
        }
        // A sum that wrapped round would come out negative, so this also covers the rows whose
        // balance is not compared exactly.
        EXPECT_GT(keys::total_coins.read(), 0);
        EXPECT_EQ(keys::levels_unlocked.read(), c.unlocked_after);
        EXPECT_EQ(keys::RunningLevel.read(), c.wins_after);
        EXPECT_TRUE(std::isfinite(keys::PlayerArmour.read()));
        EXPECT_FLOAT_EQ(keys::PlayerArmour.read(), c.armour_after);
        // The doubling reward and the share reward stop at the cap too.
        keys::total_coins.write(keys::max_coins - 1);
        // The doubling lifts the balance from one below the cap onto it. The share reward is then
        // added at the cap itself, so both edges are tried.
        engine.send_message(gm->object(), "reward_video_add_coins");
        gui->share_add_coins();
        EXPECT_EQ(keys::total_coins.read(), keys::max_coins);
        next_scene();
    }
}

TEST_F(ResultsTest, RateDecisionAfterAWin) {
    struct Case {
        int level;
        int answer;  // "yes_no_rate_us"
        int pressed; // "rate_us_pressed"
        bool question, prompt, share;
    };
    // An answer of -1 brings up the question and 0 suppresses the prompt. After a yes, levels 6
    // and 9 prompt, while 3, 4 and 5 do not, and having pressed the rate button stops it. The
    // share offer is decided apart from the prompt: it shows alone at level 3 and beside the
    // prompt at 6.
    for (const Case& c : std::vector<Case>{{3, 1, 0, false, false, true},
                                           {4, 1, 0, false, false, false},
                                           {5, 1, 0, false, false, false},
                                           {6, 1, 0, false, true, true},
                                           {6, 1, 1, false, false, false},
                                           {9, 1, 0, false, true, true},
                                           {4, -1, 0, true, false, true},
                                           {6, 0, 0, false, false, true}}) {
        // Both keys are written in each round, since the store still holds what the row before
        // left there.
        keys::yes_no_rate_us.write(c.answer);
        keys::rate_us_pressed.write(c.pressed);
        // With 40 levels unlocked each row is a replay, so beating a newest level plays no part in
        // the decision.
        keys::levels_unlocked.write(40);
        won_with(c.level, 1);
        const std::string at =
            "level " + std::to_string(c.level) + " answer " + std::to_string(c.answer);
        EXPECT_EQ(gui->want_to_rate->active_self(), c.question) << at;
        EXPECT_EQ(gui->rate_us_panel->active_self(), c.prompt) << at;
        EXPECT_EQ(gui->share_us_panel->active_self(), c.share) << at;
        next_scene();
    }
}

TEST_F(ResultsTest, RateQuestionAnswers) {
    keys::yes_no_rate_us.write(-1);
    keys::levels_unlocked.write(40);
    won_with(6, 1);
    ASSERT_TRUE(gui->want_to_rate->active_self());
    // A yes goes straight on to the prompt decision, with the level just won, so level 6 shows the
    // panel without another win.
    gui->yes_or_no(1);
    EXPECT_FALSE(gui->want_to_rate->active_self());
    EXPECT_EQ(keys::yes_no_rate_us.read(), 1);
    EXPECT_TRUE(gui->rate_us_panel->active_self()) << "level 6 offers the prompt";
    EXPECT_TRUE(rate_button_probe->got.empty());

    gui->want_to_rate->set_active(true);
    gui->yes_or_no(0);
    EXPECT_FALSE(gui->want_to_rate->active_self());
    EXPECT_EQ(keys::yes_no_rate_us.read(), 0);
    // A no is handed to the rate button's object by message, while the yes above sent it nothing.
    EXPECT_EQ(rate_button_probe->got, std::vector<std::string>{"Do_Rate_Us_Things"});
    EXPECT_EQ(camera_probe->count("Click"), 2);

    // The panel is still open from the yes, so it is closed by hand; otherwise the check for level
    // 3 could not tell whether it had been opened again.
    gui->rate_us_panel->set_active(false);
    keys::yes_no_rate_us.write(1);
    GameManager::level_no = 3;
    gui->success_effect_completed(); // only above level 3
    EXPECT_FALSE(gui->rate_us_panel->active_self());
    GameManager::level_no = 12;
    gui->success_effect_completed();
    EXPECT_TRUE(gui->rate_us_panel->active_self());
}

TEST_F(ResultsTest, DoublingPaysTheLevelsCoinsAgainAndShowsTheDoubledAmount) {
    won_with(2, 1);
    // Balance and level pay are set by hand to give exact sums. The balance gains the 200 once
    // more, 500 + 200 = 700, while the amount shown doubles to 400. Adding the doubled amount
    // would give 900.
    keys::total_coins.write(500);
    gui->total_coins = 200;
    engine.send_message(gm->object(), "reward_video_add_coins");
    EXPECT_EQ(keys::total_coins.read(), 700);
    EXPECT_EQ(gui->total_coins, 400);
    EXPECT_TRUE(gui->doubled_panel->active_self());
    EXPECT_EQ(text(gui->double_coins_text.get()), "400");
    EXPECT_EQ(text(gui->game_end_total_coins.get()), "400");
    gui->ok_pressed_doubled();
    EXPECT_FALSE(gui->doubled_panel->active_self());
}

TEST_F(ResultsTest, ShareOfferPaysAHundredCoinsAsTheSheetOpens) {
    won_with(2, 1);
    // The level's pay is drawn at random, so the share reward is measured against the balance and
    // amount found here.
    const int balance = keys::total_coins.read();
    const int shown = gui->total_coins;
    gui->share_game();
    EXPECT_EQ(keys::share_us_propmt.read(), 1);
    EXPECT_EQ(share_probe->got, std::vector<std::string>{"share_game"});
    // The probe merely records the message and reports nothing back, so the hundred coins are paid
    // within the call, without waiting to hear whether anything was shared.
    EXPECT_EQ(keys::total_coins.read(), balance + 100);
    EXPECT_EQ(text(gui->game_end_total_coins.get()), std::to_string(shown + 100));
    EXPECT_FALSE(gui->share_us_panel->active_self());
    EXPECT_TRUE(gui->share_added_coins->active_self());
    gui->ok_pressed_share_added_coins();
    EXPECT_FALSE(gui->share_added_coins->active_self());

    gui->simple_share();
    EXPECT_EQ(share_probe->count("share_game"), 2);
    EXPECT_EQ(keys::total_coins.read(), balance + 100) << "a plain share pays nothing";
    gui->share_us_panel->set_active(true);
    gui->share_close_btn();
    EXPECT_FALSE(gui->share_us_panel->active_self());
}

TEST_F(ResultsTest, RewardPanelsLeadToTheStoreWithCurrentCounts) {
    play_level(1);
    SceneObject& label_object = engine.create_object("CoinsLabel");
    // The label's type is left at its default, and it shows the coins.
    show_values& label = label_object.add<show_values>();
    label.text = &label_object.add<TextLabel>();
    keys::total_coins.write(42);
    backend.frame();
    ASSERT_EQ(text(label.text.get()), "42");

    gui->coins_add_pressed();
    EXPECT_TRUE(gui->not_enough_panel->active_self());
    gui->reward_panel->set_active(true);
    // The balance changes in the store alone and no frame runs afterwards, so the 77 can reach the
    // label only through the refresh that close_reward_panel makes.
    keys::total_coins.write(77);
    gui->close_reward_panel();
    EXPECT_FALSE(gui->reward_panel->active_self());
    EXPECT_FALSE(gui->not_enough_panel->active_self());
    EXPECT_TRUE(gui->store_panel->active_self());
    EXPECT_EQ(text(label.text.get()), "77") << "every value label is refreshed";

    gui->GiftOkPressed(gui->reward_panel.get());
    gui->reward_panel->set_active(true);
    // The panel travels as the message's argument. It is opened again first because the direct
    // call above was given a panel that was already closed.
    engine.send_message(gm->object(), "GiftOkPressed", gui->reward_panel.get());
    EXPECT_FALSE(gui->reward_panel->active_self());
}

TEST_F(ResultsTest, OnlyTheFirstEndCountsLaterOnesOnlyMarkPlayingFirstTime) {
    keys::levels_unlocked.write(2);
    play_level(2);
    gm->CallGameWon();
    // Erasing the key makes the late end visible: the 0 read below has to come from the message
    // after it.
    keys::Playing_first_time.erase();
    // The late end claims a loss, so if it were counted, the failed panel would show in place of
    // the success panel.
    engine.send_message(gm->object(), "game_is_ended", false);
    EXPECT_EQ(keys::Playing_first_time.read(), 0);
    finish_results();
    EXPECT_TRUE(gui->won());
    EXPECT_TRUE(gui->level_success_panel->active_self());
    EXPECT_FALSE(gui->level_fail_panel->active_self());
    EXPECT_EQ(keys::levels_unlocked.read(), 3) << "paid and unlocked once";
    // One win moves the count from 1 to 2; handling the end twice would make it 3.
    EXPECT_EQ(keys::RunningLevel.read(), 2);
}

TEST_F(ResultsTest, PraiseLineNeverRepeatsAndTheFirstOfARunIsNeverTheFirstClip) {
    std::vector<std::string> used;
    for (int level = 0; level < 12; ++level) {
        // The recording is cleared for each level, so the praise found below belongs to the win
        // just played.
        device.clear();
        won_with(1, 1);
        std::vector<std::string> praise;
        // rfind with position 0 can match only at the start of the name, so this is a prefix test
        // that leaves out other sounds.
        for (const PlayRecord& p : device.plays())
            if (p.clip.rfind("good_job_", 0) == 0) praise.push_back(p.clip);
        ASSERT_EQ(praise.size(), 1u) << level;
        used.push_back(praise[0]);
        next_scene();
    }
    // As with the start voice, the first clip counts as already used, so the rule against repeats
    // bars it from the first win.
    EXPECT_NE(used[0], "good_job_a");
    for (size_t i = 1; i < used.size(); ++i)
        EXPECT_NE(used[i], used[i - 1]) << i;
}

TEST_F(ResultsTest, ValueLabelsShowTheirSavedCount) {
    keys::total_coins.write(1234);
    keys::medic_pack_count.write(3);
    keys::air_strike_count.write(7);
    // Position 0 of a stars string is not counted; levels start at position 1. Here positions 1
    // and 30 give 5 + 2 = 7.
    std::string stars(31, '0');
    stars[1] = '5';
    stars[30] = '2';
    keys::stars_value1.write(stars);
    keys::stars_value2.write(std::string(61, '0'));
    // Thirty ones give 30, and the three nines lie past position 30 and add nothing. With 7 from
    // the first string and 0 from the second, the total is 37.
    keys::stars_value3.write("0" + std::string(30, '1') + "999");
    using T = show_values::value_type;
    for (const auto& [type, shown] : std::vector<std::pair<T, const char*>>{
             {T::coins, "1234"}, {T::medic, "3"}, {T::airstrike, "7"}, {T::stars, "37"}}) {
        SceneObject& o = engine.create_object("label");
        show_values& label = o.add<show_values>();
        label.type = type;
        label.text = &o.add<TextLabel>();
        label.show();
        EXPECT_EQ(text(label.text.get()), shown) << static_cast<int>(type);
    }
    keys::total_coins.write(5);
    SceneObject& o = engine.create_object("label");
    show_values& label = o.add<show_values>();
    label.text = &o.add<TextLabel>();
    // No frame runs and show() is not called, so switching the object off and on has to read the
    // new balance by itself.
    o.set_active(false);
    o.set_active(true);
    EXPECT_EQ(text(label.text.get()), "5") << "shown again, read again";

    LogCapture log;
    // 9 is outside the known types. The label must log this and leave its text alone instead of
    // showing some other count.
    label.type = static_cast<T>(9);
    label.text->text = "kept";
    label.show();
    EXPECT_TRUE(log.contains("select your type"));
    EXPECT_EQ(label.text->text, "kept");
}

TEST_F(ResultsTest, StarTotalCountsOnlyThePositionsAStringHas) {
    struct Case {
        std::string digits;
        int stars;
    };
    // Position 0 is skipped, so "9" gives 0 and "912" gives 1 + 2 = 3; thirty threes give 90 and
    // the rest is ignored. A character that is no digit takes one off: "0a1" is -1 + 1 = 0. The
    // last row is -1 + 4 = 3, where counting both bytes of the character would give 2.
    for (const Case& c : std::vector<Case>{{"", 0},
                                           {"9", 0},
                                           {"912", 3},
                                           {"0" + std::string(30, '3') + "3333", 90},
                                           {"0a1", 0},
                                           {"0\xC3\xA9"
                                            "4",
                                            3}}) // a two-byte character counts once
        EXPECT_EQ(show_values::stars_of(c.digits), c.stars) << c.digits;
}

} // namespace
} // namespace th::testing
