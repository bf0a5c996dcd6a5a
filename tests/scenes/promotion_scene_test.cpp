// The promotion pieces as the shipped scenes place them, tapped like a player: the game's own
// banner on the panels that ask for a banner, the privacy slide of the info button, the buttons of
// our own games, and the notice a link leaves on the screen.
#include "ads/campaign_list.h"
#include "ads/custom_banner_timer.h"
#include "ads/links.h"
#include "ads/store_link.h"
#include "app/finger.h"
#include "app/scene_registry.h"
#include "level/game_manager.h"
#include "menus/saved_keys.h"
#include "platform/animation/animator.h"
#include "platform/app/application.h"
#include "platform/app/game_data.h"
#include "platform/app/internet_reachability.h"
#include "platform/app/link_opener.h"
#include "platform/app/recorded_link_opener.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace th {
namespace {

// Plays the menu and level scenes without a window: a test taps objects by their path, runs a
// number of frames, then reads which objects are active, what their labels say and which address
// reached the link opener. The fixture puts its own preference store and recording opener into
// process-wide slots before it starts the main menu, and empties those slots at the end. Expected
// links and names come from the banner, the link constants or the shipped game list, so the checks
// follow that data. Times are counted in frames, sixty to the second.
class PromotionSceneTest : public ::testing::Test {
  protected:
    // The body runs in a needed order: the store, the opener and the saved keys are in place
    // before the menu starts, because its first frames already run here. A key written later would
    // reach only code that reads it again.
    PromotionSceneTest()
        : store(PrefStore::in_memory()), backend(engine), pointers(engine), finger(backend) {
        Prefs::install(store.get());
        LinkOpener::install(&opened);
        InternetReachability::force(true);
        Random::seed(5);
        Time::set_scale(1.0f);
        Application::reset();
        GameManager::level_no = 1;
        keys::language_selected.write(1);
        keys::yes_no_rate_us.write(-1); // not asked yet, as the first run leaves it
        register_game_scenes(engine);
        engine.start_scene("main_menu");
        backend.frames(2);
    }
    // This body runs before the members are destroyed, so the slots let go of the store and the
    // opener while both still exist. The engine is torn down afterwards, with neither of them
    // installed.
    ~PromotionSceneTest() override {
        LinkOpener::install(nullptr);
        InternetReachability::force(std::nullopt);
        Prefs::install(nullptr);
        links::reset_statics();
    }
    // False means either that no object has this path or that it, or a parent, is inactive. A
    // false result alone therefore does not prove that the object exists.
    bool shows(const std::string& path) {
        const SceneObject* o = engine.find_path(path);
        return o && o->active_in_hierarchy();
    }
    // The finger answers with an empty string when the tap went through; any other answer is
    // printed with the path. The check is not fatal, so a test carries on after a tap that failed.
    void tap(const std::string& path) { EXPECT_EQ(finger.tap(engine, path), "") << path; }
    // Gives the newest recorded address, or an empty string while nothing has been opened. The
    // empty string is static because the function returns a reference, which must outlive the
    // call.
    const std::string& last_link() {
        static const std::string none;
        return opened.addresses().empty() ? none : opened.addresses().back();
    }

    // Members are built in this order and destroyed in reverse. The engine must stand before the
    // backend and the pointers, which are built from it, and the backend before the finger.
    std::unique_ptr<PrefStore> store;
    RecordedLinkOpener opened;
    Engine engine;
    HeadlessBackend backend;
    PointerDispatcher pointers;
    Finger finger;
};

TEST_F(PromotionSceneTest, TheOwnBannerShowsOnTheSettingsOnlyRotatesOpensTheGameItShowsAndCloses) {
    const std::string strip = "MenuCanvas/Settings/CustomBanner/Strip";
    ASSERT_TRUE(shows("MenuCanvas/MainMenu"));
    EXPECT_FALSE(shows(strip)) << "never over the main panel";
    tap("MenuCanvas/MainMenu/SettingsButton");
    backend.frames(1);
    ASSERT_TRUE(shows(strip));
    auto* banner = engine.find_path("MenuCanvas/Settings/CustomBanner")->get<custom_banner_timer>();
    ASSERT_TRUE(banner && banner->Called);
    const TextLabel* name = engine.find_path(strip + "/Name")->get<TextLabel>();
    const Image* icon = engine.find_path(strip + "/Icon")->get<Image>();
    // A minute on the settings: a game every 6 s (a draw may bring the same one again), its icon
    // and name together, never the game itself.
    std::vector<int> changes;
    std::string last = name->text;
    // 3600 frames make one minute. Checking after every single frame catches a name that changes a
    // frame before or after its icon.
    for (int f = 1; f <= 60 * 60; ++f) {
        backend.frames(1);
        // Fatal on purpose: the value indexes three lists below, and a negative one would become a
        // huge index in the cast. Entry 0 is not a valid draw.
        ASSERT_GE(banner->rand, 1);
        EXPECT_EQ(name->text, banner->game_names[static_cast<size_t>(banner->rand)]);
        EXPECT_EQ(icon->sprite.name(),
                  banner->game_images[static_cast<size_t>(banner->rand)].name());
        EXPECT_NE(banner->games_links[static_cast<size_t>(banner->rand)], store_link::own());
        // A draw that repeats the game on show leaves the name as it was and is not recorded, so
        // the list can hold fewer entries than there were draws.
        if (name->text != last) changes.push_back(f);
        last = name->text;
    }
    ASSERT_GE(changes.size(), 4u);
    // 3600 frames hold at most ten steps of 360, which gives the upper limit; the lower one leaves
    // room for repeated draws.
    EXPECT_LE(changes.size(), 10u);
    // Each change must lie a whole number of periods after the first. With changes at frames 200,
    // 560 and 1280 the distances are 360 and 1080, which pass although the draw at 920 brought
    // nothing new.
    for (int f : changes)
        EXPECT_EQ((f - changes[0]) % 360, 0) << "a change at frame " << f;
    tap(strip);
    EXPECT_EQ(last_link(), banner->games_links[static_cast<size_t>(banner->rand)]);
    // A search that may start only at position 0 returns 0 just when the link begins with that
    // text, so this is a test of the prefix.
    EXPECT_EQ(last_link().rfind(store_link::of(""), 0), 0u);
    tap(strip + "/BannerClose");
    EXPECT_FALSE(shows(strip));
    EXPECT_FALSE(banner->Called);
    tap("MenuCanvas/Settings/BackButton");
    EXPECT_FALSE(shows(strip));
    // Ads removed: the panel opens without it.
    keys::RemoveAds.write(1);
    // The key was written while the settings were closed, so what counts here is how the panel
    // looks once it has been opened anew.
    tap("MenuCanvas/MainMenu/SettingsButton");
    backend.frames(2);
    EXPECT_FALSE(shows(strip));
}

TEST_F(PromotionSceneTest,
       InALevelTheOwnBannerIsOnTheStartAndPausePanelsAndStandsStillWhilePaused) {
    // Both tutorials are marked before the scene starts, since with fresh keys the first one would
    // run in this level.
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    engine.start_scene("1");
    backend.frames(2);
    EXPECT_TRUE(shows("HudCanvas/start_panel/CustomBanner/Strip"));
    tap("HudCanvas/start_panel/StartButton");
    backend.frames(2);
    for (const char* panel :
         {"start_panel", "pause_panel", "level_success_panel", "level_fail_panel"})
        EXPECT_FALSE(shows(std::string("HudCanvas/") + panel + "/CustomBanner/Strip"))
            << "none over play";
    tap("HudCanvas/GamePlayCanvas/PauseButton");
    backend.frames(2);
    const std::string strip = "HudCanvas/pause_panel/CustomBanner/Strip";
    ASSERT_TRUE(shows(strip));
    const auto* banner =
        engine.find_path("HudCanvas/pause_panel/CustomBanner")->get<custom_banner_timer>();
    // The number and the name are copied, not referenced, so that they can be compared with the
    // live values after the wait.
    const int shown = banner->rand;
    const std::string name = engine.find_path(strip + "/Name")->get<TextLabel>()->text;
    // Thirty seconds are 1800 frames, or five periods of 360. A banner still running would hardly
    // draw the same game five times in a row.
    backend.frames(60 * 30);
    EXPECT_EQ(banner->rand, shown);
    EXPECT_EQ(engine.find_path(strip + "/Name")->get<TextLabel>()->text, name);
    EXPECT_TRUE(shows(strip));
}

TEST_F(PromotionSceneTest, TheInterstitialsCountdownHidesItsCloseCrossUntilItEnds) {
    SceneObject* picture = engine.find_path("MenuCanvas/CustomInterstitial");
    SceneObject* timer = engine.find_path("MenuCanvas/CustomInterstitial/Timer");
    SceneObject* cross = engine.find_path("MenuCanvas/CustomInterstitial/CloseButton");
    ASSERT_TRUE(picture && timer && cross);
    // Picture and countdown are switched on by hand, so the test does not depend on when the game
    // would show them.
    picture->set_active(true);
    timer->set_active(true);
    backend.frames(2);
    const ScreenRect close = cross->get<UiRect>()->screen_rect();
    // Reaches 40% of the size to each side of the centre, so the middle 80% of the cross must be
    // covered. For a cross 50 wide that is 20 to the left and 20 to the right.
    const glm::vec2 c = close.centre(), half = close.size() * 0.4f;
    // Something opaque of the countdown, drawn after its ring, covers the middle of the cross.
    bool covered = false;
    for (const auto& o : timer->children()) {
        const Image* img = o->get<Image>();
        // Passes over whatever cannot hide the cross: children without an image, see-through ones,
        // images with a fill method, such as the ring, and inactive ones.
        if (!img || img->colour.a < 0.99f || img->fill_method != FillMethod::none ||
            !o->active_in_hierarchy())
            continue;
        const ScreenRect r = o->get<UiRect>()->screen_rect();
        // Two opposite corners are enough for an upright rectangle. Both must lie in the same
        // child; two children that each cover one half do not count.
        covered = covered || (r.contains(c - half) && r.contains(c + half));
    }
    EXPECT_TRUE(covered) << "the count is drawn over the close cross";
    backend.frames(6 * 60);
    EXPECT_FALSE(timer->active_in_hierarchy()) << "the countdown ends and the cross is free";
}

TEST_F(PromotionSceneTest, TheMainMenusRateButtonTurnsIntoMoreGamesOnceThePlayerDeclined) {
    engine.find_path("MenuCanvas/Languages")->set_active(false);
    backend.frames(2);
    // The saved answer is -1 while the player has not been asked, 1 for yes and 0 for no. Only the
    // refusal changes the label and the link.
    const struct {
        int answer;
        const char* reads;
        std::string opens;
    } cases[] = {{-1, "RATE US", links::rate_us_link},
                 {1, "RATE US", links::rate_us_link},
                 {0, "MORE GAMES", links::more_games_link}};
    for (const auto& c : cases) {
        keys::yes_no_rate_us.write(c.answer);
        SceneObject* menu = engine.find_path("MenuCanvas/MainMenu");
        // The answer is written while the menu is already up, so the menu is switched off and on
        // to make it go through its activation again with the new value.
        menu->set_active(false);
        menu->set_active(true);
        backend.frames(2);
        const TextLabel* shown = nullptr;
        // The button carries two labels, and the visible one is taken. Were both visible, the
        // second would win and the first two cases would fail on its text.
        for (const char* words : {"MenuCanvas/MainMenu/RateButton/Text",
                                  "MenuCanvas/MainMenu/RateButton/MoreGamesText"})
            if (shows(words)) shown = engine.find_path(words)->get<TextLabel>();
        ASSERT_TRUE(shown) << c.answer;
        EXPECT_EQ(shown->text, c.reads) << c.answer;
        tap("MenuCanvas/MainMenu/RateButton");
        EXPECT_EQ(last_link(), c.opens) << c.answer;
    }
}

TEST_F(PromotionSceneTest, TheInfoButtonSlidesThePrivacyButtonOutAndBackOffTheScreen) {
    const std::string privacy = "MenuCanvas/MainMenu/PrivacyPolicyButton";
    const UiRect* rect = engine.find_path(privacy)->get<UiRect>();
    const Animator* animator = engine.find_path(privacy)->get<Animator>();
    // Measures anew at each call, because the button moves between calls. Only the left edge is
    // looked at, as the button hides beyond that side.
    const auto on_screen = [&] { return rect->screen_rect().min.x >= 0.0f; };
    EXPECT_FALSE(on_screen()) << "tucked away off the screen";
    tap("MenuCanvas/MainMenu/InfoButton");
    // The two flags must be opposite after each tap. They are read before the frames that carry
    // the slide, so a wrong flag shows up apart from a wrong movement.
    EXPECT_TRUE(animator->get_bool("move_out"));
    EXPECT_FALSE(animator->get_bool("move_back"));
    backend.frames(30);
    ASSERT_TRUE(on_screen());
    const ScreenRect info =
        engine.find_path("MenuCanvas/MainMenu/InfoButton")->get<UiRect>()->screen_rect();
    EXPECT_GE(rect->screen_rect().min.x, info.max.x) << "beside the info button, not over it";
    tap(privacy);
    EXPECT_EQ(last_link(), links::privacy_link);
    tap("MenuCanvas/MainMenu/InfoButton");
    EXPECT_FALSE(animator->get_bool("move_out"));
    EXPECT_TRUE(animator->get_bool("move_back"));
    backend.frames(30);
    EXPECT_FALSE(on_screen());
}

TEST_F(PromotionSceneTest, OurGamesButtonsOpenTheStorePagesOfTheirPackagesWithTheirIcons) {
    // The expected links are read from the game's own data file, so a change of the promoted games
    // needs no change here. Binary mode keeps the line endings as they are stored.
    std::ifstream in(game_data_dir() / "promo" / "games.txt", std::ios::binary);
    const campaign_list list =
        campaign_list::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    // The number in the object's name is also the index into the links and the number after the #
    // in the icon's name: Game2 goes with entry 2 and icon #2.
    for (int n = 1; n <= 3; ++n) {
        const std::string path = "MenuCanvas/MainMenu/OurGames/Game" + std::to_string(n);
        tap(path);
        EXPECT_EQ(last_link(), list.links[static_cast<size_t>(n)]) << path;
        EXPECT_NE(last_link(), store_link::own());
        const std::string icon = engine.find_path(path)->get<Image>()->sprite.name();
        EXPECT_TRUE(icon.ends_with("promo/icons.jpg#" + std::to_string(n))) << icon;
    }
}

/// An opener with no browser behind it.
class NoBrowser : public LinkOpener {
  public:
    // Refuses whatever the address is, and records nothing, so the fixture's own list does not
    // grow while this opener is installed.
    bool open(std::string_view) override { return false; }
};

TEST_F(PromotionSceneTest, AnOpenedLinkLeavesANoticeWithItsAddressForThreeSeconds) {
    const std::string notice = "MenuCanvas/LinkNotice/Strip";
    EXPECT_FALSE(shows(notice));
    tap("MenuCanvas/MainMenu/RateButton");
    backend.frames(1);
    ASSERT_TRUE(shows(notice));
    EXPECT_TRUE(shows(notice + "/Opening"));
    EXPECT_FALSE(shows(notice + "/Refused"));
    EXPECT_EQ(engine.find_path(notice + "/Address")->get<TextLabel>()->text, links::rate_us_link);
    EXPECT_EQ(engine.find_path(notice + "/Opening")->get<TextLabel>()->text,
              "Opening in your browser");
    EXPECT_EQ(Finger::why_not_reachable(*engine.find_path("MenuCanvas/MainMenu/TopNewGamesButton")),
              "")
        << "the notice takes no taps";
    // With the frame above this makes 176, just short of the 180 of three seconds; the ten that
    // follow make 186. The margins allow for a few frames either way.
    backend.frames(60 * 3 - 5);
    EXPECT_TRUE(shows(notice));
    backend.frames(10);
    EXPECT_FALSE(shows(notice));
    // Without a browser the player reads so, and where the page is.
    NoBrowser none;
    // This opener is a local object and has to leave the slot before the test ends. The checks up
    // to the last line are not fatal, so none of them can skip putting the recording opener back.
    LinkOpener::install(&none);
    tap("MenuCanvas/MainMenu/MoreGamesButton");
    backend.frames(1);
    EXPECT_TRUE(shows(notice + "/Refused"));
    EXPECT_FALSE(shows(notice + "/Opening"));
    EXPECT_EQ(engine.find_path(notice + "/Address")->get<TextLabel>()->text,
              links::more_games_link);
    LinkOpener::install(&opened);
}

} // namespace
} // namespace th
