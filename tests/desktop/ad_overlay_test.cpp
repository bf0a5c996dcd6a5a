// The ad network's card and banner in the window: what is drawn while an ad shows, and what the
// card's buttons do.
#include "ads/banner_handler_script.h"
#include "ads/custom_banner_timer.h"
#include "app/scene_registry.h"
#include "level/game_manager.h"
#include "menus/saved_keys.h"
#include "platform/app/game_data.h"
#include "platform/backends/desktop/ad_overlay.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

#include <gtest/gtest.h>

namespace th::testing {
namespace {

// Writes each callback down as one line of text, in the order of arrival, so a test can check both
// what was reported and what came before it. The names are copied into strings because a view need
// not outlive the call. A finished show reads like "completed Rewarded_Android completed", the
// last word being the state.
class Listener : public AdNetworkListener {
  public:
    std::vector<std::string> heard;
    void on_initialization_complete() override { heard.push_back("init"); }
    void on_load_succeeded(std::string_view p) override {
        heard.push_back("loaded " + std::string(p));
    }
    void on_show_started(std::string_view p) override {
        heard.push_back("started " + std::string(p));
    }
    void on_show_clicked(std::string_view p) override {
        heard.push_back("clicked " + std::string(p));
    }
    void on_show_completed(std::string_view p, AdShowState s) override {
        heard.push_back("completed " + std::string(p) + " " + std::string(ad_show_state_name(s)));
    }
};

// Drives the overlay against the real ad network object with short timings: a test asks for an ad,
// runs frames to move its clock, reads the items that would be drawn and clicks at positions taken
// from the layout. The network is one shared instance, so it is reset before and after each test.
class AdOverlayTest : public ::testing::Test {
  protected:
    AdOverlayTest() : backend(engine) {
        AdNetwork& net = AdNetwork::instance();
        net.reset();
        AdNetworkSettings s;
        s.load_latency = 0.0f;
        // Two seconds of showing with a skip from one second on leaves a stretch on each side of
        // the skip time that a test can step into by counting frames.
        s.show_duration = 2.0f;
        s.skip_after = 1.0f;
        net.configure(s);
        // In this mode an ad that has run out stays on screen until its button is used, which the
        // tests of the close button need.
        net.set_interactive(true);
        net.initialize("g", false, &listener);
        // Gives the network a frame to finish initialising before any test asks for an ad.
        backend.frame();
        overlay.load(game_data_dir() / "ads");
    }
    // Runs while `listener` still exists; the network outlives the fixture and was handed the
    // listener's address.
    ~AdOverlayTest() override { AdNetwork::instance().reset(); }
    void show(const char* placement) {
        // Loading and showing each get a frame of their own, so the ad is loaded before it is
        // asked to show and is on screen when this returns.
        AdNetwork::instance().load(placement, &listener);
        backend.frame();
        AdNetwork::instance().show(placement, &listener);
        backend.frame();
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& item : overlay.items(size))
            out.push_back(item.text);
        return out;
    }
    // Compares whole strings, so "2" does not match "Reward in 2".
    bool says(const std::string& text) const {
        for (const std::string& t : texts())
            if (t == text) return true;
        return false;
    }
    // Declared before `backend`, which is constructed from it; members are initialised in this
    // order.
    Engine engine;
    HeadlessBackend backend;
    Listener listener;
    AdOverlay overlay;
    glm::ivec2 size{1280, 720};
};

TEST_F(AdOverlayTest, TheBuiltInAdsHavePictures) {
    // Stops the test here on a wrong count, so the loop cannot pass by having nothing to look at.
    ASSERT_EQ(overlay.cards().size(), 4u);
    for (const auto& c : overlay.cards()) {
        EXPECT_TRUE(c.picture) << c.title;
        EXPECT_FALSE(c.title.empty());
    }
}

TEST_F(AdOverlayTest, AnInterstitialCardCountsDownCanBeSkippedAndClosed) {
    EXPECT_TRUE(overlay.items(size).empty()) << "nothing drawn without an ad";
    show("Interstitial_Android");
    ASSERT_TRUE(AdOverlay::covering());
    EXPECT_TRUE(says("Advertisement"));
    EXPECT_TRUE(says("2"));
    const AdOverlay::Layout l = AdOverlay::layout(size);
    // The button's place is fixed by the layout, so it can be clicked before it offers a skip;
    // such a click must have no effect.
    overlay.click(l.button.centre(), size);
    backend.frame();
    EXPECT_TRUE(AdOverlay::covering()) << "no skip before its time";
    // Moves past the one second skip time but not to the end, so the button offers the skip and
    // still counts 1.
    backend.frames(60);
    EXPECT_TRUE(says("Skip (1)"));
    // The picture is clicked first because the skip ends the ad. The order shows in the record:
    // "clicked" is next to last and "completed" is last.
    overlay.click(l.picture.centre(), size);
    overlay.click(l.button.centre(), size);
    backend.frame();
    EXPECT_FALSE(AdOverlay::covering());
    EXPECT_EQ(listener.heard.back(), "completed Interstitial_Android skipped");
    EXPECT_EQ(listener.heard[listener.heard.size() - 2], "clicked Interstitial_Android");
}

TEST_F(AdOverlayTest, ARewardedVideoCannotBeSkippedAndClosesWatchedToItsEnd) {
    show("Rewarded_Android");
    EXPECT_TRUE(says("Advertisement - reward video"));
    EXPECT_TRUE(says("Reward in 2"));
    // Lands after the skip time and before the end. The countdown still says 1, and no skip is
    // offered, where an interstitial would have one.
    backend.frames(90);
    EXPECT_TRUE(says("Reward in 1")) << "no skip for a reward";
    // Takes the total past the two seconds, after which the card waits with its close button.
    backend.frames(40);
    EXPECT_TRUE(AdOverlay::covering()) << "in the window the player closes it";
    EXPECT_TRUE(says("Close"));
    overlay.click(AdOverlay::layout(size).button.centre(), size);
    backend.frame();
    EXPECT_FALSE(AdOverlay::covering());
    EXPECT_EQ(listener.heard.back(), "completed Rewarded_Android completed");
}

TEST_F(AdOverlayTest, EscapeWorksTheCardsButtonOnceItShows) {
    // The result tells whether the overlay used the key, not whether the card closed: during a
    // reward video it is true although the card stays.
    EXPECT_FALSE(overlay.back()) << "no card, no key taken";
    show("Rewarded_Android");
    EXPECT_TRUE(overlay.back()) << "the card takes the key";
    backend.frame();
    EXPECT_TRUE(AdOverlay::covering()) << "a reward cannot be left before its end";
    backend.frames(130);
    ASSERT_TRUE(says("Close"));
    EXPECT_TRUE(overlay.back());
    backend.frame();
    EXPECT_FALSE(AdOverlay::covering()) << "Escape closes the card once its close button shows";
    EXPECT_EQ(listener.heard.back(), "completed Rewarded_Android completed");
}

TEST_F(AdOverlayTest, TheBannerIsAStripAtTheBottomCentre) {
    AdNetwork::instance().banner_load("Banner_Android");
    // The banner, too, needs a frame between loading and showing.
    backend.frame();
    AdNetwork::instance().banner_show("Banner_Android");
    const auto items = overlay.items(size);
    ASSERT_FALSE(items.empty());
    const ScreenRect strip = items.front().rect;
    // Zero is the bottom edge, as y grows upwards; 640 is half of the 1280 wide window.
    EXPECT_FLOAT_EQ(strip.min.y, 0.0f);
    EXPECT_FLOAT_EQ(strip.centre().x, 640.0f);
    EXPECT_TRUE(items.front().picture);
    // Hiding takes effect at once, with no frame in between.
    AdNetwork::instance().banner_hide();
    EXPECT_TRUE(overlay.items(size).empty());
}

TEST_F(AdOverlayTest, NoControlOrTextOfAPanelThatAsksForTheBannerLiesUnderIt) {
    const auto store = PrefStore::in_memory();
    // A store in memory keeps the marks below away from any other saved data. It is uninstalled at
    // the end, before it is destroyed.
    Prefs::install(store.get());
    keys::TutFirstLevel.mark();
    keys::TutSecondLevel.mark();
    GameManager::level_no = 1;
    register_game_scenes(engine);
    const ScreenRect strip = AdOverlay::layout(size).banner;
    const struct {
        const char* scene;
        const char* panel;
    } panels[] = {
        {"main_menu", "MenuCanvas/Settings"},   {"main_menu", "MenuCanvas/LevelSelection"},
        {"1", "HudCanvas/start_panel"},         {"1", "HudCanvas/pause_panel"},
        {"1", "HudCanvas/level_success_panel"}, {"1", "HudCanvas/level_fail_panel"}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        // The scene is started afresh for each panel, so a panel opened in an earlier round cannot
        // affect the layout of this one.
        engine.start_scene(p.scene);
        backend.frame();
        SceneObject* panel = engine.find_path(p.panel);
        ASSERT_NE(panel, nullptr);
        const BannerHandlerScript* handler = panel->get<BannerHandlerScript>();
        ASSERT_TRUE(handler && handler->MyBannerOption == BANNEROPTION::ShowBanner)
            << "asks for the banner";
        panel->set_active(true);
        // The game's own banner of the panel takes the network strip's place, and no more.
        const custom_banner_timer* own = nullptr;
        // Looks for the banner directly under this panel, since other panels of the scene may
        // carry one as well.
        for (const custom_banner_timer* b : engine.find_objects_of_type<custom_banner_timer>())
            if (b->object().parent() == panel) own = b;
        ASSERT_TRUE(own && own->banner_obj) << "the panel carries the game's own banner";
        const ScreenRect own_strip =
            own->banner_obj->get<UiRect>()->frame(glm::vec2(size)).screen_rect();
        EXPECT_NEAR(own_strip.min.x, strip.min.x, 0.5f);
        EXPECT_NEAR(own_strip.max.x, strip.max.x, 0.5f);
        EXPECT_NEAR(own_strip.min.y, strip.min.y, 0.5f);
        EXPECT_NEAR(own_strip.max.y, strip.max.y, 0.5f);
        int controls = 0;
        for (const UiNode& n : UiLayout::lay_out(glm::vec2(size))) {
            const TextLabel* label = n.object->get<TextLabel>();
            // Keeps only what a player could press or read: buttons, toggles and labels with some
            // text. Plain pictures and backgrounds may lie under the banner.
            if (!n.object->get<Button>() && !n.object->get<Toggle>() &&
                !(label && !label->text.empty()))
                continue;
            if (n.object->get_in_parents<custom_banner_timer>()) continue; // the banner itself
            // Climbs the parents until it meets the panel. Reaching null means the node belongs to
            // another part of the scene and does not count.
            SceneObject* up = n.object;
            while (up && up != panel)
                up = up->parent();
            if (!up) continue;
            ++controls;
            const ScreenRect r = n.frame.screen_rect();
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching edges count as apart: a button whose lower edge is exactly the strip's
            // upper edge passes.
            const bool apart = r.max.x <= strip.min.x || r.min.x >= strip.max.x ||
                               r.max.y <= strip.min.y || r.min.y >= strip.max.y;
            EXPECT_TRUE(apart) << n.object->name() << " at " << r.min.x << "," << r.min.y << " to "
                               << r.max.x << "," << r.max.y;
        }
        // Without this, a panel whose controls were all filtered out would pass with nothing
        // checked.
        EXPECT_GT(controls, 0);
    }
    Prefs::install(nullptr);
}

} // namespace
} // namespace th::testing
