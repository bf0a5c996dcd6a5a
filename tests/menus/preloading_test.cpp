// The first scene of a run: the first-run values on a release run and in testing mode, later
// runs that keep what changed, the consent answer, the timed bar, and the main menu switched in
// only once the bar is full.
#include "menu_fixture.h"

#include "ads/ad_manager.h"
#include "menus/fake_loading.h"
#include "menus/saved_keys.h"
#include "platform/core/scene_load.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <algorithm>
#include <cmath>

namespace th::testing {
namespace {

// Plays the first scene of a run as often as a test needs. Saved values and statics last from one
// run() to the next within a test, which is how a later start of the game is imitated, while the
// scene's objects and the pointers to them are new each time.
class PreloadingTest : public MenuTest {
  protected:
    PreloadingTest() {
        engine.register_scene("main_menu", [](Engine& e) { e.create_object("MenuRoot"); });
        // The switches with_ads, few_coins and direct_rate are read when the scene is built, so a
        // test must set them before run().
        engine.register_scene("preloading", [this](Engine&) { build(); });
    }
    void build() {
        Engine::Assembly assembly(engine);
        sounds = &camera();
        if (with_ads) {
            SceneObject& ads = object("ads_obj");
            ads.set_tag("ads_obj");
            ad_manager = &ads.add<AdManager>();
        }
        SceneObject& p = object("Preloader");
        preloader = &p.add<preloadingscene>();
        preloader->doNotIncreaseCoins = few_coins;
        preloader->can_show_direct_rate_us = direct_rate;
        dialog = &object("ConsentDialog", false);
        loading = &object("LoadingPanel", false);
        bar = &object("Bar", true, loading).add<Image>();
        bar->fill_method = FillMethod::horizontal;
        percent = &object("Percentage", true, loading).add<TextLabel>();
        timer = &loading->add<fake_loading>();
        timer->buttonToLoad = bar;
        timer->PercentageText = percent;
        // The two scripts refer to each other: the preloader shows the panel that carries the
        // timer, and the timer has the preloader at hand when the bar is full.
        timer->preloadingscene_script = preloader;
        // Relies on run() having cleared ad_manager. Otherwise a run without ads after one with
        // ads would pass on a pointer to an object of the old scene.
        preloader->ads_obj = ad_manager ? &ad_manager->object() : nullptr;
        preloader->dialog = dialog;
        preloader->loading_panel = loading;
    }
    /// Starts the preloading scene as a run of the game does, and runs its first frame.
    void run() {
        // Must come before the scene starts, since build() sets the pointer only when with_ads is
        // true.
        ad_manager = nullptr;
        engine.start_scene("preloading");
        backend.frame();
    }

    bool with_ads = true;
    bool few_coins = false;
    bool direct_rate = false;
    MessageLog* sounds = nullptr;
    AdManager* ad_manager = nullptr;
    preloadingscene* preloader = nullptr;
    SceneObject* dialog = nullptr;
    SceneObject* loading = nullptr;
    Image* bar = nullptr;
    TextLabel* percent = nullptr;
    fake_loading* timer = nullptr;
};

TEST_F(PreloadingTest, AFirstReleaseRunAsksForConsentAndWritesTheFirstRunValues) {
    run();
    EXPECT_TRUE(dialog->active_in_hierarchy());
    EXPECT_FALSE(loading->active_in_hierarchy());
    EXPECT_FALSE(preloadingscene::ignore_country);
    // The ads wait for the answer: with the dialog still open they have not been initialized.
    EXPECT_EQ(ad_manager->initialize_count(), 0);

    // clang-format off
    const std::vector<std::pair<std::string, int>> ints = {
        {"level_no_1_fail_count", 1}, {"level_no_5_fail_count", 1}, {"tutorial", 0},
        {"weapons_unlocked_1", 1}, {"Admob_ad_count", 1}, {"Orvane_ad_count", 1}, {"Home_ad_count", 1},
        {"Reward_ad_count", 1}, {"level_start_count", 1}, {"consent", -1}, {"total_coins", 10},
        {"levels_unlocked", 1}, {"levels_rampmode_unlocked", 1}, {"levels_promode_unlocked", 1},
        {"air_strike_count", 2}, {"medic_pack_count", 3}, {"yes_no_rate_us", -1}, {"grenade_count", 2},
        {"tut", 0}, {"rate_us_pressed", 0},
    };
    const std::vector<std::pair<std::string, float>> floats = {
        {"fake_loading_time_factor", 6.0f}, {"level_end_total_fps", 60.0f}, {"sound_value", 0.5f},
        {"music_value", 0.5f}, {"sen_value", 0.5f},
    };
    // clang-format on
    for (const auto& [key, value] : ints)
        EXPECT_EQ(Prefs::get_int(key, -99), value) << key;
    // The default -99 is not among the expected values, so a missing key fails even where the
    // expected value is negative, as for "consent" with -1 in the list above.
    for (const auto& [key, value] : floats)
        EXPECT_FLOAT_EQ(Prefs::get_float(key, -99.0f), value) << key;
    EXPECT_FALSE(Prefs::has("level_no_6_fail_count"));
    EXPECT_TRUE(Prefs::has("which_country"));
    EXPECT_EQ(Prefs::get_string("which_country", "x"), "");
    for (const char* key : {"stars_value1", "stars_value2", "stars_value3"})
        EXPECT_EQ(Prefs::get_string(key), std::string(61, '0')) << key;
    // "consent" and "PlayerConsent" are separate keys. The first gets its -1 on the first run; the
    // second appears only with an answer, and its absence is what brings up the dialog.
    EXPECT_FALSE(Prefs::has("PlayerConsent"));
    // The fixture resets both volumes to 0, so 0.5 shows that the first run also sets the live
    // values and not only the saved ones.
    EXPECT_FLOAT_EQ(GameManager1::sound_volume, 0.5f);
    EXPECT_FLOAT_EQ(GameManager1::music_volume, 0.5f);
}

TEST_F(PreloadingTest, TestingModeStartsRichAndSkipsTheCountryTest) {
    // clang-format off
    const struct { bool few; int coins; } rows[] = {{false, 999999}, {true, 20}};
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.coins);
        // The second row runs on the saved state of the first. Removing this one key is enough to
        // have it written again, with 20 in place of 999999, although the other first-run values
        // are still there.
        Prefs::remove("total_coins");
        Application::set_development_build(true);
        few_coins = r.few;
        run();
        EXPECT_EQ(Prefs::get_int("total_coins"), r.coins);
        EXPECT_TRUE(preloader->can_ignour_country);
        EXPECT_TRUE(preloadingscene::ignore_country);
    }
}

TEST_F(PreloadingTest, TheDirectRateSwitchDecidesTheFirstRateState) {
    direct_rate = true;
    run();
    EXPECT_EQ(Prefs::get_int("yes_no_rate_us"), 1);
}

TEST_F(PreloadingTest, ASecondRunSkipsTheDialogAndKeepsWhatChangedButTheFirstWeapon) {
    run();
    // Saves PlayerConsent, so the second run finds an answer and goes straight to the bar.
    preloader->yes_consent(1);
    Prefs::set_int("total_coins", 345);
    Prefs::set_int("levels_unlocked", 12);
    Prefs::set_float("sen_value", 1.5f);
    Prefs::set_int("yes_no_rate_us", 0);
    // The one value here that does not survive: each run writes 1 again, so the first weapon
    // cannot stay locked.
    Prefs::set_int("weapons_unlocked_1", 0);
    Prefs::set_string("stars_value2", "01");
    GameManager1::sound_volume = 0.0f;

    // On a first run these two settings would give 999999 coins and a rate state of 1. Finding 345
    // and 0 afterwards proves that existing keys are left alone.
    direct_rate = true;
    Application::set_development_build(true);
    run();
    EXPECT_FALSE(dialog->active_in_hierarchy());
    EXPECT_TRUE(loading->active_in_hierarchy());
    // Counted on the manager built for this run, so the saved answer alone started the ads.
    EXPECT_EQ(ad_manager->initialize_count(), 1);
    EXPECT_EQ(Prefs::get_int("total_coins"), 345);
    EXPECT_EQ(Prefs::get_int("levels_unlocked"), 12);
    EXPECT_FLOAT_EQ(Prefs::get_float("sen_value"), 1.5f);
    EXPECT_EQ(Prefs::get_int("yes_no_rate_us"), 0);
    EXPECT_EQ(Prefs::get_string("stars_value2"), "01");
    EXPECT_EQ(Prefs::get_int("weapons_unlocked_1"), 1);
    // The saved sound_value is still 0.5, so a volume of 0 shows that a later run does not set the
    // live volume again.
    EXPECT_FLOAT_EQ(GameManager1::sound_volume, 0.0f);
}

TEST_F(PreloadingTest, TheConsentAnswerIsRecordedAndStartsTheAdsAndTheBar) {
    // clang-format off
    const struct { int answer; int saved; const char* sdk; } rows[] = {{0, 0, "false"}, {1, 1, "true"}, {7, 1, "true"}};
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.answer);
        // Without the saved answer the next run shows the dialog again, so each row can give its
        // own. The metadata is reset as well, so a value from the row before cannot satisfy the
        // check.
        Prefs::remove("PlayerConsent");
        AdNetworkMetadata::reset();
        run();
        ASSERT_TRUE(dialog->active_in_hierarchy());
        preloader->yes_consent(r.answer);
        // An answer of 7 is stored as 1 and passed on as "true", the same as 1.
        EXPECT_EQ(Prefs::get_int("PlayerConsent", -5), r.saved);
        EXPECT_EQ(AdNetworkMetadata::get("gdpr", "consent"), std::optional<std::string>(r.sdk));
        EXPECT_EQ(ad_manager->initialize_count(), 1);
        EXPECT_FALSE(dialog->active_in_hierarchy());
        EXPECT_TRUE(loading->active_in_hierarchy());
        EXPECT_EQ(sounds->heard, std::vector<std::string>{"Click"});
        EXPECT_EQ(Prefs::get_int("consent"), -1);
    }
}

TEST_F(PreloadingTest, TheMenuComesInWhenTheFiveSecondBarIsFullAndNotBefore) {
    run();
    preloader->yes_consent(0);
    ASSERT_NE(preloader->asyncOperation, nullptr);
    // Half a second of the five: enough for the load itself to finish and stop at 0.9, far too
    // little for the bar.
    backend.frames(30);
    // Loaded long ago, but held back.
    EXPECT_FLOAT_EQ(preloader->asyncOperation->progress(), 0.9f);
    EXPECT_EQ(engine.active_scene(), "preloading");

    std::vector<int> shown;
    // Begins at 30 to include the frames already run, so the total can be compared with 5 * 60 =
    // 300.
    int frames = 30;
    // The bar goes with its scene: it is read only while it lives.
    const Handle<fake_loading> bar(timer);
    // Copied now because the timer is destroyed with its scene, and `timer` must not be used after
    // the switch.
    const float original_time = timer->originalTime;
    while (engine.active_scene() == "preloading" && frames < 600) {
        // Read before the frame, since that frame may switch scenes and take the label with it.
        // stoi stops at the percent sign, so "42%" gives 42.
        shown.push_back(std::stoi(percent->text));
        EXPECT_EQ(percent->text.back(), '%');
        backend.frame();
        ++frames;
    }
    EXPECT_EQ(engine.active_scene(), "main_menu");
    EXPECT_NE(engine.find_path("MenuRoot"), nullptr);
    // Five seconds at 60 frames a second, from the frame after the answer.
    EXPECT_NEAR(frames, 300, 3);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GE(shown.back(), 99);
    EXPECT_FLOAT_EQ(original_time, 5.0f);
    EXPECT_FALSE(bar) << "the bar is gone with the preloading scene";
}

TEST_F(PreloadingTest, TheBarStandsStillWhileTheGameIsFrozen) {
    // A saved answer skips the dialog, so the bar is already up after the first frame.
    Prefs::set_int("PlayerConsent", 1);
    run();
    Time::set_scale(0.0f);
    // More than the 300 frames the bar needs, so a bar that counted real time would have finished
    // by now.
    backend.frames(400);
    EXPECT_EQ(engine.active_scene(), "preloading");
    EXPECT_EQ(percent->text, "0%");
    Time::set_scale(1.0f);
    // A full five seconds are still to run, 300 frames, with 20 to spare.
    ASSERT_TRUE(backend.frames_until([&] { return engine.active_scene() == "main_menu"; }, 320));
}

TEST_F(PreloadingTest, WithoutTheAdObjectTheMenuStillLoads) {
    with_ads = false;
    run();
    // With no ad object to initialize, the answer must still be saved and the load and the bar
    // must still start.
    preloader->yes_consent(1);
    EXPECT_EQ(Prefs::get_int("PlayerConsent"), 1);
    ASSERT_TRUE(backend.frames_until([&] { return engine.active_scene() == "main_menu"; }, 320));
}

} // namespace
} // namespace th::testing
