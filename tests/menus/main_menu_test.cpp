// The main menu's controller: which panel the scene opens on, the level buttons, the music and
// sound switches, the store and coin packs over the panel that shows, the rate question, the
// links and the ad requests.
#include "menu_fixture.h"

#include "ads/ad_manager.h"
#include "ads/ad_types.h"
#include "ads/links.h"
#include "economy/nec_selection.h"
#include "economy/store_selection.h"
#include "level/show_values.h"
#include "menus/level_unlocked_handler.h"
#include "menus/loading_text.h"
#include "menus/saved_keys.h"
#include "platform/core/scene_load.h"
#include "platform/ui/text_label.h"

namespace th::testing {
namespace {

// Drives a main_menu_1 controller through engine frames and judges it by the panels that show, the
// values saved in Prefs and the messages that reach the logs. build() assembles and wires plain
// objects, start() adds the frame in which the menu's own start runs, and showing() turns the
// panels' state into a list of names to compare. Saved keys must be written before that first
// frame, because the menu reads them there. Tests that need a second start register a scene whose
// builder calls build() again, which points the fixture's members at the new objects.
class MainMenuTest : public MenuTest {
  protected:
    MainMenuTest() {
        // Scene "1" is the one a level button loads. LevelRoot exists only once this builder has
        // run, so finding it proves the switch took place.
        engine.register_scene("1", [](Engine& e) { e.create_object("LevelRoot"); });
    }

    /// The menu's panels as plain objects (main menu shown), the store and coin packs with their
    /// placeholders and tags, the loading screen, and the ad object when `with_ads`.
    void build(bool with_ads = true) {
        // This local lives until build() returns, so it spans both the creation of the objects and
        // the wiring of the panel pointers below.
        Engine::Assembly assembly(engine);
        // Sound requests such as "Click" are read from the log on the camera, not from the menu
        // itself.
        sounds = &camera();
        if (with_ads) {
            SceneObject& ads = object("ads_obj");
            ads.set_tag("ads_obj");
            ad_manager = &ads.add<AdManager>();
            // The ad object carries two receivers: the manager lists interstitial requests, while
            // the log catches plain messages such as "buy_remove_ads".
            ad_log = &ads.add<MessageLog>();
        }
        menu = &object("MenuController").add<main_menu_1>();
        main_panel = &object("MainMenu");
        settings = &object("Settings", false);
        levels = &object("LevelSelection", false);
        weapons = &object("WeaponSelection", false);
        upgrade = &object("WeaponUpgrade", false);
        languages = &object("Languages", false);
        store_panel = &object("ItemStore", false);
        store_panel->set_tag("store");
        store = &store_panel->add<store_selection>();
        nec_panel = &object("CoinPacks", false);
        nec_panel->set_tag("nec");
        nec = &nec_panel->add<nec_selection>();
        rate = &object("RatePrompt", false);
        // The question is active in itself but sits under the hidden rate panel, so it shows only
        // while that panel does. Its own flag can therefore be checked apart from the panel's.
        want_to_rate = &object("WantToRate", true, rate);
        share = &object("Share", false);
        reward = &object("Reward", false);
        loading = &object("Loading", false);
        loader = &loading->add<loading_text>();
        music_button = &object("MusicButton", true, settings);
        music_log = &music_button->add<MessageLog>();
        sound_button = &object("SoundButton", true, settings);
        sound_log = &sound_button->add<MessageLog>();

        // The controller reaches its panels through these pointers, so they have to be set before
        // the first frame, when its start picks the panel to open on.
        menu->main_menu_panel = main_panel;
        menu->setting_menu_panel = settings;
        menu->level_selection_panel = levels;
        menu->Weapon_Selection = weapons;
        menu->Weapon_Upgrade_panel = upgrade;
        menu->languages_panel = languages;
        menu->store_panel = store_panel;
        menu->nec_panel = nec_panel;
        menu->rate_us_panel = rate;
        menu->share_panel = share;
        menu->want_to_rate = want_to_rate;
        menu->reward_panel = reward;
        menu->loading_panel = loading;
    }
    /// Builds the menu and runs its start.
    void start(bool with_ads = true) {
        build(with_ads);
        backend.frame();
    }
    /// The names of the panels that show.
    std::vector<std::string> showing() const {
        // Names come out in the order of this array, not in the order of opening. Comparing with a
        // single name therefore also checks that the other listed panels are hidden.
        std::vector<std::string> out;
        for (SceneObject* p : {main_panel, settings, levels, weapons, upgrade, languages,
                               store_panel, nec_panel, rate, share, reward, loading})
            if (p->active_in_hierarchy()) out.push_back(p->name());
        return out;
    }
    using Names = std::vector<std::string>;

    // A second build() replaces these pointers, so none may be kept in a local across a scene
    // restart. With with_ads false, ad_manager and ad_log are left as they were, which is null in
    // a fresh fixture.
    MessageLog* sounds = nullptr;
    AdManager* ad_manager = nullptr;
    MessageLog* ad_log = nullptr;
    main_menu_1* menu = nullptr;
    SceneObject *main_panel = nullptr, *settings = nullptr, *levels = nullptr, *weapons = nullptr,
                *upgrade = nullptr, *languages = nullptr, *store_panel = nullptr,
                *nec_panel = nullptr, *rate = nullptr, *want_to_rate = nullptr, *share = nullptr,
                *reward = nullptr, *loading = nullptr, *music_button = nullptr,
                *sound_button = nullptr;
    store_selection* store = nullptr;
    nec_selection* nec = nullptr;
    loading_text* loader = nullptr;
    MessageLog* music_log = nullptr;
    MessageLog* sound_log = nullptr;
};

TEST_F(MainMenuTest, FirstStartEverShowsTheLanguagesWithTheFirstLanguageAlreadyStored) {
    build();
    // Checked between build() and the first frame: no language is stored yet, so the 1 found below
    // was written by the menu's start. The default of -1 tells a missing key from a stored value.
    EXPECT_FALSE(keys::language_selected.exists());
    backend.frame();
    EXPECT_EQ(showing(), Names{"Languages"});
    EXPECT_EQ(Prefs::get_int("language_selected", -1), 1);
    EXPECT_EQ(Prefs::get_int("levels_unlocked", -1), 1);
    EXPECT_EQ(menu->levels_unlocked, 1);
    EXPECT_EQ(menu->ads_obj.get(), &ad_manager->object());

    menu->language_selection_panel(3);
    EXPECT_EQ(Prefs::get_int("language_selected", -1), 3);
    EXPECT_EQ(showing(), Names{"MainMenu"});
    EXPECT_EQ(sounds->count("Click"), 1);
}

TEST_F(MainMenuTest, ALaterStartShowsTheMainMenuAndSetsTheScreen) {
    // A stored 2 must survive the start, which fills in language 1 only when none has been chosen.
    keys::language_selected.write(2);
    keys::levels_unlocked.write(17);
    Prefs::set_string("Music", "yes");
    start();
    EXPECT_EQ(showing(), Names{"MainMenu"});
    EXPECT_EQ(Prefs::get_int("language_selected", -1), 2);
    EXPECT_EQ(menu->levels_unlocked, 17);
    // The saved "yes" means muted, not playing. "Sound" is not written here, and a missing value
    // has to read as not muted.
    EXPECT_TRUE(menu->isMusicMute);
    EXPECT_FALSE(menu->isSoundMute);
    EXPECT_TRUE(Screen::never_sleep());
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::auto_rotation);
    EXPECT_EQ(Application::target_frame_rate(), 60);
}

TEST_F(MainMenuTest, TheNextLevelFlagOpensTheLevelSelectionOnce) {
    keys::language_selected.write(1);
    // Despite its name the flag leads to the level selection. It is static and outlives the menu
    // object, so the start must clear it or the rebuilt menu below would open there again.
    GameManager1::make_weapon_selection = true;
    start();
    EXPECT_EQ(showing(), Names{"LevelSelection"});
    EXPECT_FALSE(GameManager1::make_weapon_selection);

    // The scene started again: the flag was used up.
    engine.register_scene("menu", [this](Engine&) { build(); });
    engine.start_scene("menu");
    backend.frame();
    EXPECT_EQ(showing(), Names{"MainMenu"});
}

TEST_F(MainMenuTest, ALevelButtonStoresTheLevelInBothPlacesAndLoadsSceneOne) {
    keys::language_selected.write(1);
    start();
    menu->play_btn_presssed();
    EXPECT_EQ(showing(), Names{"LevelSelection"});

    // The level number sits on the slot, while the object handed to the button method is its
    // child. The press has to find the data through the parent.
    SceneObject& slot = object("Level7", true, levels);
    slot.add<LevelUnlockedHandler>().MyLevel = 7;
    SceneObject& face = object("Face", true, &slot);
    menu->LevelButtonPressed(&face);
    EXPECT_EQ(menu->level_no, 7);
    // The copy in the menu goes with its scene; the static one is what scene "1" can still read,
    // hence the second check after the switch.
    EXPECT_EQ(GameManager::level_no, 7);
    EXPECT_EQ(showing(), Names{"Loading"});

    // The loading screen waits 1.8 s of game time before it loads, about 108 frames at 60 per
    // second, so 200 is ample. The percentages then take some 19 frames (three steps, 15 of "99",
    // one "100"), well within the next limit of 100.
    ASSERT_TRUE(backend.frames_until([&] { return loader->pending() != nullptr; }, 200));
    EXPECT_EQ(loader->pending()->scene(), "1");
    ASSERT_TRUE(backend.frames_until([&] { return engine.active_scene() == "1"; }, 100));
    EXPECT_NE(engine.find_path("LevelRoot"), nullptr);
    EXPECT_EQ(GameManager::level_no, 7);
}

TEST_F(MainMenuTest, ALevelButtonWithoutLevelDataStartsNothing) {
    keys::language_selected.write(1);
    start();
    menu->play_btn_presssed();
    LogCapture log;
    // Neither the stray object nor its parent carries level data, and the second call passes null.
    // Both must leave the level number at 1 and the panel open. The log is read after both calls,
    // so it shows that at least one of them reported the problem.
    menu->LevelButtonPressed(&object("Stray", true, levels));
    menu->LevelButtonPressed(nullptr);
    EXPECT_EQ(GameManager::level_no, 1);
    EXPECT_EQ(showing(), Names{"LevelSelection"});
    EXPECT_TRUE(log.contains("without its level data"));
}

TEST_F(MainMenuTest, ALockedLevelOnlyPlaysTheLockSound) {
    keys::language_selected.write(1);
    start();
    menu->play_btn_presssed();
    // Dropping what was heard so far lets the next check demand exactly one sound, with no "Click"
    // beside it.
    sounds->heard.clear();
    menu->LockButtonPressed();
    EXPECT_EQ(sounds->heard, Names{"LockButton"});
    EXPECT_EQ(showing(), Names{"LevelSelection"});
}

TEST_F(MainMenuTest, MusicToggledTwiceRestoresItsSavedValue) {
    keys::language_selected.write(1);
    start();
    menu->setting_btn_pressed();
    sounds->heard.clear();
    // With nothing saved, music counts as on, so the first press stores "yes" (muted) and the
    // second "no". The static flag must follow the saved string at both presses.
    menu->music_clicked(music_button);
    EXPECT_EQ(Prefs::get_string("Music"), "yes");
    EXPECT_TRUE(GameManager1::isMusicMute);
    menu->music_clicked(music_button);
    EXPECT_EQ(Prefs::get_string("Music"), "no");
    EXPECT_FALSE(GameManager1::isMusicMute);
    // The swap message goes to the button passed in, once per press, whichever way the switch
    // moves.
    EXPECT_EQ(music_log->heard, (Names{"sprite_swap", "sprite_swap"}));
    EXPECT_EQ(sounds->count("Click"), 2);

    // From a saved mute the first press switches music back on.
    Prefs::set_string("Music", "yes");
    engine.register_scene("menu", [this](Engine&) { build(); });
    engine.start_scene("menu");
    backend.frame();
    EXPECT_TRUE(menu->isMusicMute);
    menu->setting_btn_pressed();
    menu->music_clicked(music_button);
    EXPECT_EQ(Prefs::get_string("Music"), "no");
}

TEST_F(MainMenuTest, TheClickIsAskedForTwiceWhenSoundComesOnAndOnceWhenItGoesOff) {
    keys::language_selected.write(1);
    start();
    menu->setting_btn_pressed();
    sounds->heard.clear();
    menu->sound_clicked(sound_button);
    EXPECT_EQ(Prefs::get_string("Sound"), "yes");
    EXPECT_TRUE(GameManager1::isSoundMute);
    // The log is not cleared between presses, so the count runs on: 1 after the press that mutes,
    // then 1 + 2 = 3 after the one that brings sound back.
    EXPECT_EQ(sounds->count("Click"), 1);
    menu->sound_clicked(sound_button);
    EXPECT_EQ(Prefs::get_string("Sound"), "no");
    EXPECT_FALSE(GameManager1::isSoundMute);
    EXPECT_EQ(sounds->count("Click"), 3);
    EXPECT_EQ(sound_log->heard, (Names{"sprite_swap2", "sprite_swap2"}));
}

TEST_F(MainMenuTest, TheStoreOpenedFromSettingsReturnsToSettings) {
    keys::language_selected.write(1);
    start();
    menu->setting_btn_pressed();
    ASSERT_EQ(showing(), Names{"Settings"});
    menu->store_open(2);
    EXPECT_EQ(showing(), Names{"ItemStore"});
    EXPECT_EQ(store->active_panel_no, 2);
    // Opening the store hides the panel that showed and remembers it in prev_panel; back_pressed
    // shows that one again. The argument 2 ends up as the store's own active panel.
    EXPECT_EQ(store->prev_panel.get(), settings);
    store->back_pressed();
    EXPECT_EQ(showing(), Names{"Settings"});
    EXPECT_EQ(sounds->heard.back(), "Click");
}

TEST_F(MainMenuTest, OverTwoPanelsTheStoreReturnsToTheLastInItsOrderAndHidesBoth) {
    keys::language_selected.write(1);
    start();
    // The main menu is still showing, so two panels are now open. prev_panel holds just one, and
    // the level selection wins over the main menu.
    levels->set_active(true);
    menu->store_open(0);
    EXPECT_EQ(showing(), Names{"ItemStore"});
    EXPECT_EQ(store->prev_panel.get(), levels);
}

TEST_F(MainMenuTest, TheCoinPacksOpenOverTheStoreAndReturnToIt) {
    keys::language_selected.write(1);
    start();
    menu->store_open(1);
    // Store and coin packs keep separate prev_panel values, so the openings nest: main menu,
    // store, coin packs. Closing unwinds them in reverse, and ok_pressed must not skip the store.
    menu->nec_open();
    EXPECT_EQ(showing(), Names{"CoinPacks"});
    EXPECT_EQ(nec->prev_panel.get(), store_panel);
    nec->ok_pressed();
    EXPECT_EQ(showing(), Names{"ItemStore"});
    store->back_pressed();
    EXPECT_EQ(showing(), Names{"MainMenu"});
}

TEST_F(MainMenuTest, TheRateQuestionAnswers) {
    // clang-format off
    const struct {
        int answer;
        bool quits;
        // Answers 0 and 1 are saved as they are, and -9 is a value neither can produce. Answer 2
        // therefore shows as untouched instead of looking like a saved 0.
        int saved; // -9: untouched
        bool asking_after;
        Names panels_after;
    } rows[] = {
        {0, true, 0, false, {"RatePrompt"}},
        {1, false, 1, false, {"RatePrompt"}},
        {2, false, -9, true, {"RatePrompt"}},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.answer);
        // Answer 0 leaves a quit request behind, which would make the next row fail without this
        // reset. The scene is rebuilt as well, because answers 0 and 1 hide the question.
        Application::reset();
        Prefs::set_int("yes_no_rate_us", -9);
        keys::language_selected.write(1);
        engine.register_scene("menu", [this](Engine&) { build(); });
        engine.start_scene("menu");
        backend.frame();
        menu->exit();
        ASSERT_EQ(showing(), Names{"RatePrompt"});
        ASSERT_TRUE(want_to_rate->active_in_hierarchy());
        sounds->heard.clear();
        menu->yes_or_no(r.answer);
        EXPECT_EQ(Application::quit_requested(), r.quits);
        EXPECT_EQ(Prefs::get_int("yes_no_rate_us"), r.saved);
        EXPECT_EQ(want_to_rate->active_self(), r.asking_after);
        EXPECT_EQ(showing(), r.panels_after);
        EXPECT_EQ(sounds->heard, Names{"Click"});
    }
}

TEST_F(MainMenuTest, SettingsAndExitAskForTheirInterstitialsWithTheDateCheck) {
    keys::language_selected.write(1);
    start();
    menu->setting_btn_pressed();
    menu->back_of_setting_pressed();
    menu->exit();
    // Three buttons were pressed but only two requests are expected: going back from the settings
    // asks for no ad.
    ASSERT_EQ(ad_manager->requests().size(), 2u);
    EXPECT_EQ(ad_manager->requests()[0].type, SettingsInterstitial);
    EXPECT_TRUE(ad_manager->requests()[0].date_checker);
    EXPECT_EQ(ad_manager->requests()[1].type, ExitInterstitial);
    EXPECT_TRUE(ad_manager->requests()[1].date_checker);
    menu->show_ad_without_date_checker(SimpleInterstitial);
    EXPECT_FALSE(ad_manager->requests()[2].date_checker);
    // Read after the direct ad request, so this also shows that asking for an ad makes no sound.
    // Going back has a sound of its own in place of "Click".
    EXPECT_EQ(sounds->heard, (Names{"Click", "play_back_sound", "Click"}));

    menu->remove_ads();
    // One entry in the whole log means the interstitial requests above went to the manager without
    // leaving a message here.
    EXPECT_EQ(ad_log->heard, Names{"buy_remove_ads"});
}

TEST_F(MainMenuTest, WithoutTheAdObjectTheButtonsStillWorkAndALaterAdObjectIsFound) {
    keys::language_selected.write(1);
    start(false);
    EXPECT_EQ(menu->ads_obj.get(), nullptr);
    menu->setting_btn_pressed();
    EXPECT_EQ(showing(), Names{"Settings"});
    menu->back_of_setting_pressed();
    EXPECT_EQ(showing(), Names{"MainMenu"});
    menu->exit();
    EXPECT_EQ(showing(), Names{"RatePrompt"});
    EXPECT_EQ(sounds->heard, (Names{"Click", "play_back_sound", "Click"}));
    // The ad layer comes up after the menu (it is kept across loads): "no ads" still reaches it.
    SceneObject& ads = engine.create_object("ads_obj");
    // The menu found no ad object at its start, so remove_ads has to look again when pressed
    // instead of trusting the null it kept. This object has no AdManager, so the message alone is
    // tested.
    ads.set_tag("ads_obj");
    MessageLog& late = ads.add<MessageLog>();
    menu->remove_ads();
    EXPECT_EQ(late.heard, Names{"buy_remove_ads"});
}

TEST_F(MainMenuTest, TheLinkButtonsOpenTheLinkTableAndRatingIsRemembered) {
    keys::language_selected.write(1);
    start();
    // The link table is static and shared with other tests, so the values set here are emptied
    // again at the end. The checks between are EXPECTs, which do not stop the test, so a failed
    // one still reaches that cleanup.
    links::rate_us_link = "https://store.example/store/apps/details?id=com.tarnhollow.game";
    links::more_games_link = "https://store.example/more";
    links::more_games_link1 = "https://store.example/store/apps/developer?id=maker";
    links::privacy_link = "https://maker.example/privacy";
    menu->more_game_pressed();
    menu->open_more_games1();
    menu->privacy_btn();
    menu->rate_us_btn_pressed();
    // links.addresses() is the fixture's record of opened links, while links:: is the table. The
    // expected list follows the order of the presses above.
    EXPECT_EQ(links.addresses(), (Names{links::more_games_link, links::more_games_link1,
                                        links::privacy_link, links::rate_us_link}));
    EXPECT_EQ(Prefs::get_int("rate_us_pressed"), 1);
    EXPECT_EQ(sounds->count("Click"), 4);
    for (std::string* l : {&links::rate_us_link, &links::more_games_link, &links::more_games_link1,
                           &links::privacy_link})
        l->clear();
}

TEST_F(MainMenuTest, PanelRoundTrips) {
    keys::language_selected.write(1);
    start();
    menu->play_btn_presssed();
    EXPECT_EQ(showing(), Names{"LevelSelection"});
    menu->back_of_level_selection_pressed();
    EXPECT_EQ(showing(), Names{"MainMenu"});
    menu->language_change();
    EXPECT_EQ(showing(), Names{"Languages"});
    menu->language_has_been_changed();
    EXPECT_EQ(showing(), Names{"MainMenu"});

    SceneObject& balance = object("Coins", true, main_panel);
    auto& value = balance.add<show_values>();
    value.text = &balance.add<TextLabel>();
    // Sets up the state to be undone: reward and coin packs open, main menu hidden. One call must
    // close both and bring the main menu back.
    reward->set_active(true);
    nec_panel->set_active(true);
    main_panel->set_active(false);
    keys::total_coins.write(250);
    menu->close_reward_panel();
    EXPECT_EQ(showing(), Names{"MainMenu"});
    EXPECT_EQ(value.text->text, "250");
    // The main menu is already showing this time, so the new balance can't come from the panel
    // being activated; closing the reward panel has to refresh the text itself.
    keys::total_coins.write(260);
    menu->close_reward_panel();
    EXPECT_EQ(value.text->text, "260");

    // Hidden by hand first, so the next check says nothing about whether show_pop_up would hide
    // the main menu.
    main_panel->set_active(false);
    menu->show_pop_up();
    EXPECT_EQ(showing(), Names{"RatePrompt"});
    EXPECT_FALSE(Application::quit_requested());
    // Quits although the share panel was never opened here, whereas show_pop_up only asked the
    // question.
    menu->share_close_main_menu_pressed();
    EXPECT_TRUE(Application::quit_requested());
}

} // namespace
} // namespace th::testing
