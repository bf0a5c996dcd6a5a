// The in-level HUD: auto-fire, the read-outs and their feed, pause, and the buttons that leave
// the level or open other screens.
#include "hud_fixture.h"

#include "ads/ad_manager.h"
#include "ads/ad_types.h"
#include "ads/links.h"
#include "audio/game_manager1.h"
#include "platform/app/link_opener.h"
#include "platform/app/recorded_link_opener.h"
#include "platform/app/screen.h"

namespace th::testing {
namespace {

// Two scenes run over one preference store, so what the first leaves behind decides the second.
// Nothing is saved at first, and auto-fire stays off. start_the_game then marks TutFirstLevel, so
// the second build finds that mark but no AutoShoot key, turns auto-fire on and writes 1.
TEST_F(HudTest, AutoFireIsOffOnTheFirstLevelEverAndOnFromTheNextWithTheSwitchWritten) {
    build({0, 10}, {{1}}, 5, 0);
    EXPECT_FALSE(aid->IsAutoShootAllowed);
    EXPECT_FALSE(gui->Active);
    EXPECT_EQ(autoshoot_image->sprite, off_picture);
    EXPECT_FALSE(keys::AutoShoot.exists()) << "nothing is written on the first level ever";
    backend.frame();
    starter->start_the_game(); // starts the first tutorial
    ASSERT_TRUE(keys::TutFirstLevel.exists());

    // The scene goes but the preference store belongs to the fixture, so the saved keys outlive it
    // as they do between two levels.
    for (SceneObject* r : engine.roots())
        engine.destroy(*r);
    backend.frame();
    build({0, 10}, {{1}}, 5, 0);
    EXPECT_TRUE(aid->IsAutoShootAllowed);
    EXPECT_TRUE(gui->Active);
    EXPECT_EQ(autoshoot_image->sprite, on_picture);
    EXPECT_EQ(keys::AutoShoot.read(), 1);
}

// Marking the tutorial key first makes each row a later level, where the saved number decides. 0
// is off, while 7 is on just like 1, so the reading has to test for non-zero and not for equality
// with 1.
TEST_F(HudTest, SavedSwitchDecidesAutoFireOnceTheFirstTutorialRan) {
    keys::TutFirstLevel.mark();
    for (const auto& [saved, on] :
         std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {7, true}}) {
        keys::AutoShoot.write(saved);
        build({0, 10}, {{1}}, 5, 0);
        EXPECT_EQ(aid->IsAutoShootAllowed, on) << saved;
        EXPECT_EQ(autoshoot_image->sprite, on ? on_picture : off_picture) << saved;
        // The row with 7 gives this check its force: a load that tidied the value to 1 would pass
        // the two checks above and fail here.
        EXPECT_EQ(keys::AutoShoot.read(), saved) << "read, not rewritten";
        for (SceneObject* r : engine.roots())
            engine.destroy(*r);
        backend.frame();
    }
}

TEST_F(HudTest, AutoFireButtonFlipsTheAidSavesTheChoiceAndClicks) {
    keys::TutFirstLevel.mark();
    // With the tutorial marked and no AutoShoot key saved, auto-fire starts on, so the first press
    // is a switch off.
    build({0, 10}, {{1}}, 5, 0);
    ASSERT_TRUE(aid->IsAutoShootAllowed);
    gui->AutoShootButtonPressed();
    EXPECT_FALSE(aid->IsAutoShootAllowed);
    EXPECT_FALSE(gui->Active);
    EXPECT_EQ(autoshoot_image->sprite, off_picture);
    EXPECT_EQ(keys::AutoShoot.read(), 0);
    // A player who switched it off keeps it off in the next level.
    for (SceneObject* r : engine.roots())
        engine.destroy(*r);
    backend.frame();
    build({0, 10}, {{1}}, 5, 0);
    EXPECT_FALSE(aid->IsAutoShootAllowed);
    // This press goes by message name instead of a direct call, so the name the HUD answers to
    // must keep matching the handler.
    engine.send_message(gm->object(), "AutoShootButtonPressed");
    EXPECT_TRUE(aid->IsAutoShootAllowed);
    EXPECT_EQ(autoshoot_image->sprite, on_picture);
    EXPECT_EQ(keys::AutoShoot.read(), 1);
    // Two presses were made but the count is 1, because the first belonged to the earlier scene
    // and the count starts again with the new one.
    EXPECT_EQ(camera_probe->count("Click"), 1);
}

TEST_F(HudTest, CreationKeepsTheScreenAwakeAndTheFirstFrameShowsFullHealthInLandscape) {
    // Screen holds static state shared by all tests. Resetting it before the build ties the
    // readings below to this scene, and the reset at the end keeps landscape from leaking into
    // later tests.
    Screen::reset();
    build({0, 10}, {{1}}, 5, 0);
    EXPECT_TRUE(Screen::never_sleep());
    // The orientation is read on both sides of the first frame: creation leaves auto rotation in
    // place, and the frame then fixes landscape. Moving that step into creation would fail here.
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::auto_rotation);
    EXPECT_FALSE(keys::video_watched.exists());
    backend.frame();
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::landscape_left);
    EXPECT_EQ(keys::video_watched.read(), 0);
    // exists() is checked as well as the value, so the 0 must have been written and not just read
    // from an absent key.
    EXPECT_TRUE(keys::video_watched.exists());
    EXPECT_EQ(text(gui->health_value_count.get()), "100");
    EXPECT_EQ(gui->manager_script.get(), gm);
    EXPECT_EQ(gui->store_controller.get(), consumables);
    Screen::reset();
}

TEST_F(HudTest, TimeShowsMinutesAndSecondsTurnsRedFromTenSecondsAndLosesAtZero) {
    keys::TutFirstLevel.mark();
    play_level(1);
    struct Case {
        float t;
        const char* shown;
        bool red;
    };
    // Rounding to whole seconds comes before the split into minutes: 59.4 gives 59 and "00:59",
    // while 119.5 gives 120 and "02:00". The colour goes by the unrounded time, so 10.4 and 10
    // both show "00:10" but only the second turns the text red.
    for (const Case& c : std::vector<Case>{{75, "01:15", false},
                                           {600, "10:00", false},
                                           {59.4f, "00:59", false},
                                           // Rounded seconds carry into the minutes: never "00:60".
                                           {59.5f, "01:00", false},
                                           {59.99f, "01:00", false},
                                           {119.5f, "02:00", false},
                                           {10.4f, "00:10", false},
                                           {10, "00:10", true},
                                           {3, "00:03", true},
                                           {75, "01:15", true}}) {
        // All rows run on one HUD, so their order matters. The closing 75 is red because 10 and 3
        // came before it; the same 75 in the first row is not.
        gui->time_remain = c.t;
        gui->update_time_gui();
        EXPECT_EQ(text(gui->time_remain_text.get()), c.shown) << c.t;
        EXPECT_EQ(gui->time_remain_text->colour == Colour(1, 0, 0, 1), c.red)
            << c.t << ": red stays red once it is";
        EXPECT_FALSE(gm->is_game_ended());
    }
    gui->time_remain = 0;
    gui->update_time_gui();
    EXPECT_EQ(text(gui->time_remain_text.get()), "00:00");
    EXPECT_TRUE(gm->is_game_ended()) << "the deferred loss is requested";
    gui->update_time_gui(); // repeated calls are ignored by the referee
    // Thirty frames are half a second at 60 frames a second, enough for the loss requested above
    // to get past its 0.4 s delay and reach the HUD.
    backend.frames(30);
    EXPECT_TRUE(gui->ended());
    EXPECT_FALSE(gui->won());
}

TEST_F(HudTest, HealthReadOutAndBarAreHeldToTheirRanges) {
    build({0, 10}, {{1}}, 5, 0);
    struct Case {
        int damage;
        const char* shown;
        float fill;
    };
    // The argument is the total damage so far, not a step, so each row stands alone. 25 leaves 100
    // - 25 = 75 and a bar of 0.75; 130 would leave -30 and is held to 0; -20 would leave 120 and
    // is held to 100.
    for (const Case& c : std::vector<Case>{
             {0, "100", 1.0f}, {130, "0", 0.0f}, {-20, "100", 1.0f}, {25, "75", 0.75f}}) {
        gui->health_changes(c.damage);
        EXPECT_EQ(text(gui->health_value_count.get()), c.shown) << c.damage;
        // The number kept in the field must be the held one too, not just the text drawn from it.
        EXPECT_EQ(gui->player_health, std::stoi(c.shown)) << c.damage;
        EXPECT_FLOAT_EQ(health_bar->fill_amount(), c.fill) << c.damage;
    }
}

TEST_F(HudTest, FeedCountsTheTimeDownInGameTimeAndShowsKillsAndHealthAsTheyChange) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    GameManager::level_no = 1;
    // One of the two enemies is killed later, so the level goes on and the clock can still run
    // out.
    build({0, 10, 20}, {{2}}, 5, 0);
    gui->time_remain = 75;
    backend.frames(30); // frozen before the start button: the clock stands
    EXPECT_FLOAT_EQ(gui->time_remain, 75.0f);
    // The label follows the 75 set by hand although no game time passes, so the feed refreshes the
    // read-outs even while time is frozen.
    EXPECT_EQ(text(gui->time_remain_text.get()), "01:15");
    EXPECT_EQ(text(gui->enemies_killed_count.get()), "0");
    starter->start_the_game();
    backend.frames(60);
    // Sixty frames take one second off 75. The tolerance of 0.02 is a little more than one frame
    // (1/60, about 0.017), so it does not matter whether the first frame counts.
    EXPECT_NEAR(gui->time_remain, 74.0f, 0.02f);
    EXPECT_EQ(text(gui->time_remain_text.get()), "01:14");

    engine.destroy(*wave()[0]);
    waves_->EnemyDiedNew();
    backend.frame();
    EXPECT_EQ(text(gui->enemies_killed_count.get()), "1");
    // The count on the results panel is kept up to date during play, along with the one in the
    // HUD.
    EXPECT_EQ(text(gui->game_end_enimies_killed_count.get()), "1");

    // 100 - 20.5 leaves 79.5, shown as 80; the next half point brings it to exactly 79. No frame
    // runs between a hit and its check, so the read-out has to change within the call.
    fps_player->ApplyDamage(20.5f);
    EXPECT_EQ(text(gui->health_value_count.get()), "80") << "a part-spent point still shows";
    fps_player->ApplyDamage(0.5f);
    EXPECT_EQ(text(gui->health_value_count.get()), "79");
    EXPECT_FLOAT_EQ(health_bar->fill_amount(), 0.79f);
    // 79 + 50 would be 129, so healing is held to 100.
    fps_player->HealPlayer(50);
    EXPECT_EQ(text(gui->health_value_count.get()), "100");

    // Running out of time loses the level; the clock stops at 0 and once the level is over.
    gui->time_remain = 0.5f;
    // Half a second uses 30 of the 40 frames. The other ten are too few for the deferred loss to
    // arrive, so at this point the clock must stand at 0, not below it, and the loss is merely
    // requested.
    backend.frames(40);
    EXPECT_FLOAT_EQ(gui->time_remain, 0.0f);
    EXPECT_TRUE(gm->is_game_ended());
    backend.frames(30);
    EXPECT_TRUE(gui->ended());
    EXPECT_FALSE(gui->won());
    EXPECT_EQ(text(gui->time_remain_text.get()), "00:00");
}

TEST_F(HudTest, FeedStopsTheClockWhenTheLevelIsWon) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    play_level(1);
    // One second is left and two are then run, so a clock that kept going after the win would
    // reach 0 and ask for a loss.
    gui->time_remain = 1.0f;
    kill_wave();
    ASSERT_TRUE(gui->ended());
    backend.frames(120);
    EXPECT_FLOAT_EQ(gui->time_remain, 1.0f);
    // is_game_ended() tells of a deferred request, not of a level that is over. The last kill ends
    // the level directly, so it stays false while ended() is true.
    EXPECT_FALSE(gm->is_game_ended()) << "no deferred loss after the win";
    EXPECT_TRUE(gui->won());
}

TEST_F(HudTest, PauseThenResumeGivesTheEnemiesBackTheirAttackAndTimeRunsAgain) {
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    SceneObject& ads = engine.create_object("ads");
    ads.set_tag("ads_obj");
    AdManager& manager = ads.add<AdManager>();
    play_level(2);
    backend.frame();
    ASSERT_EQ(wave().size(), 2u);
    // Starting level 2 makes an ad request of its own, so the pause is measured against the count
    // before it.
    const size_t before = manager.requests().size();

    gui->paused_btn_pressed();
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_TRUE(gui->pause_panel->active_self());
    EXPECT_FALSE(gui->ingame_penel->active_self());
    EXPECT_FALSE(gui->GamePlayCanvas->active_self());
    EXPECT_FALSE(gui->GamePLayUiCanvas->active_self());
    // Stopping time is not enough: each living enemy also loses its permission to attack, and the
    // resume has to hand it back to the same enemies.
    for (SceneObject* e : wave())
        EXPECT_FALSE(e->get<AI>()->IsAllowToAttack);
    ASSERT_EQ(manager.requests().size(), before + 1);
    EXPECT_EQ(manager.requests().back().type, PauseInterstitial);
    // The pause asks with date_checker set, unlike the requests at the start and end of a level.
    EXPECT_TRUE(manager.requests().back().date_checker);

    gui->resume_pressed();
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_FALSE(gui->pause_panel->active_self());
    EXPECT_TRUE(gui->GamePlayCanvas->active_self());
    EXPECT_TRUE(gui->GamePLayUiCanvas->active_self());
    for (SceneObject* e : wave())
        EXPECT_TRUE(e->get<AI>()->IsAllowToAttack);
    EXPECT_TRUE(gui->ingame_penel->active_self())
        << "the consumable buttons come back after the pause";
    EXPECT_EQ(camera_probe->count("Click"), 2);
}

TEST_F(HudTest, LeavingTheLevelPutsTheGunAwayLetsTimeRunAndHandsOverToTheLoadingScreen) {
    struct Case {
        const char* button;
        const char* message;
        bool marks_playing;
        int level_after;
    };
    // Restart and home keep level 4 and mark Playing_first_time. Next leaves that key alone, moves
    // to level 5 and asks for weapon selection. Restart loads with a message of its own; the other
    // two name main_menu.
    for (const Case& c :
         std::vector<Case>{{"restart_btn_pressed", "start_loading_loaded", true, 4},
                           {"home_btn_pressed", "start_loading:main_menu", true, 4},
                           {"next_button_pressed", "start_loading:main_menu", false, 5}}) {
        // The key and both statics outlive a scene, so each round sets them again; otherwise the
        // mark left by restart would already be there when home is tested.
        keys::Playing_first_time.erase();
        GameManager1::make_weapon_selection = false;
        GameManager::level_no = 4;
        // Four rows make level 4 a real entry of the table, since entry 0 is unused and the rows
        // start at 1.
        build({0, 10}, {{1}, {1}, {1}, {1}}, 5, 0);
        backend.frame();
        // Time is stopped by hand, so the scale of 1 found afterwards has to come from the button.
        Time::set_scale(0.0f);
        engine.send_message(gm->object(), c.button);
        EXPECT_EQ(Time::scale(), 1.0f) << c.button;
        EXPECT_FALSE(held->enabled()) << c.button;
        EXPECT_FALSE(flash->active_self()) << c.button;
        EXPECT_TRUE(gui->loading_obj->active_self()) << c.button;
        EXPECT_EQ(loading_probe->got, std::vector<std::string>{c.message}) << c.button;
        EXPECT_EQ(camera_probe->count("Click"), 1) << c.button;
        EXPECT_EQ(keys::Playing_first_time.exists(), c.marks_playing) << c.button;
        EXPECT_EQ(GameManager::level_no, c.level_after) << c.button;
        // level_after is 5 for the next button alone, so it doubles as the expected value here.
        EXPECT_EQ(GameManager1::make_weapon_selection, c.level_after == 5) << c.button;
        for (SceneObject* r : engine.roots())
            engine.destroy(*r);
        backend.frame();
    }
    GameManager1::make_weapon_selection = false;
}

TEST_F(HudTest, RateMoreGamesAndRemoveAdsButtons) {
    RecordedLinkOpener opener;
    LinkOpener::install(&opener);
    links::rate_us_link = "https://store.example/details?id=tarnhollow";
    links::more_games_link1 = "https://store.example/developer?id=maker";
    build({0, 10}, {{1}}, 5, 0);
    backend.frame();
    gui->rate_us_pressed();
    gui->open_more_games();
    // The whole list is compared, so the two presses must open one address each, in this order.
    EXPECT_EQ(opener.addresses(),
              (std::vector<std::string>{links::rate_us_link, links::more_games_link1}));
    EXPECT_EQ(keys::rate_us_pressed.read(), 1);
    EXPECT_EQ(camera_probe->count("Click"), 1) << "more games makes no click";

    gui->remove_ads(); // no ad object: nothing to tell
    SceneObject& ads = engine.create_object("ads");
    ads.set_tag("ads_obj");
    MessageProbe& purchases = ads.add<MessageProbe>();
    // The ad object appeared after the first press. It is found now, so the failed search must not
    // be remembered.
    gui->remove_ads(); // found now
    EXPECT_EQ(purchases.got, std::vector<std::string>{"buy_remove_ads"});
    links::rate_us_link.clear();
    links::more_games_link1.clear();
    // The opener is a local variable, so the installed pointer to it has to be dropped before the
    // test returns.
    LinkOpener::install(nullptr);
}

TEST_F(HudTest, BuyOnTheFailedPanelOpensTheStoreToReturnToThatPanel) {
    build({0, 10}, {{1}}, 5, 0);
    gui->level_fail_panel->set_active(true);
    gui->buy_button_pressed();
    EXPECT_TRUE(gui->store_panel->active_self());
    // The store receives the name of the panel that was open, after the colon, so renaming that
    // object changes the message.
    EXPECT_EQ(store_probe->got, std::vector<std::string>{"set_prev_panel:level_fail_panel"});
    EXPECT_FALSE(gui->level_fail_panel->active_self());
    // This button sends "play_click_sound", where other HUD buttons count as "Click". Comparing
    // the whole list rules out both being sent.
    EXPECT_EQ(camera_probe->got, std::vector<std::string>{"play_click_sound"});
}

TEST_F(HudTest, RocketsCarriedOverAreNeverMoreThanAlreadyCarried) {
    build({0, 10}, {{1}}, 5, 0);
    struct Case {
        int saved; // -1: absent
        int left;
        int after;
    };
    // The result is the smaller of the saved count and the rockets left: 5 and 3 give 3, 2 and 4
    // give 2. An absent key counts as 0, so 3 left still gives 0, and rockets gained in the level
    // are not carried over.
    for (const Case& c : std::vector<Case>{{5, 3, 3}, {2, 4, 2}, {-1, 3, 0}}) {
        if (c.saved < 0)
            keys::saved_missiles.erase();
        else
            keys::saved_missiles.write(c.saved);
        gui->rockets_remaining = c.left;
        gui->check_for_rockets();
        EXPECT_EQ(keys::saved_missiles.read(), c.after) << c.saved << " " << c.left;
    }
}

TEST_F(HudTest, StoreMessagesRefreshTheCountsAndPlayStartsTheLevelOver) {
    build({0, 10}, {{1}}, 5, 0);
    backend.frame();
    // Reading the old count first shows that the 6 below comes from the refresh and not from the
    // build.
    ASSERT_EQ(text(gui->air_strike_count.get()), "1");
    keys::air_strike_count.write(6);
    keys::medic_pack_count.write(4);
    engine.send_message(gm->object(), "refresh_values");
    EXPECT_EQ(text(gui->air_strike_count.get()), "6");
    EXPECT_EQ(text(gui->medi_kit_count.get()), "4");
    EXPECT_EQ(gui->total_air_strikes, 6);

    int builds = 0;
    // The registered scene counts how often it is built, which is how the reload is seen. Its HUD
    // has none of its links set, so start_play must manage without them.
    engine.register_scene("1", [&](Engine& e) {
        ++builds;
        e.create_object("ref").add<InGameGUI>();
    });
    engine.start_scene("1");
    ASSERT_EQ(builds, 1);
    Time::set_scale(0.0f);
    // gui still points to the HUD made by build(), so the one in the new scene is looked up by
    // type.
    engine.find_object_of_type<InGameGUI>()->start_play();
    EXPECT_EQ(Time::scale(), 1.0f);
    backend.frame();
    EXPECT_EQ(builds, 2) << "the level was loaded again";
}

} // namespace
} // namespace th::testing
