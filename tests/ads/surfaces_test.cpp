// The promotion surfaces, the rate prompt, the rate-or-more-games button, the share and the link
// table, on a small scene with a recorded link opener.
#include "promo_fixture.h"

#include "ads/Share.h"
#include "ads/Top_new_games.h"
#include "ads/custom_banner_timer.h"
#include "ads/custom_interstitial.h"
#include "ads/links.h"
#include "ads/native_icon_ad.h"
#include "ads/rate_us_check.h"
#include "ads/rate_us_panel.h"
#include "ads/store_link.h"
#include "ads/timer_counter.h"
#include "menus/saved_keys.h"
#include "platform/app/internet_reachability.h"
#include "platform/app/link_opener.h"
#include "platform/app/recorded_link_opener.h"
#include "platform/core/time.h"
#include "platform/services/share_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text_label.h"

namespace th::testing {
namespace {

// Drives the promotion components on small hand-built scenes and checks what they display and
// which address each tap opens. Taps end in the recorded link opener and shares in the share
// service's record, so nothing leaves the process. Components that read their fields on activation
// are added to an inactive object, filled in and then switched on. Tests that need downloaded
// content call downloaded(), which serves the site and waits for its icons and pictures. The link
// table, the opener, the forced connection state and the time scale are global, so the fixture
// sets or restores them around each test.
class SurfacesTest : public PromoTest {
  protected:
    SurfacesTest() {
        InternetReachability::force(true);
        LinkOpener::install(&opened);
        // The link addresses are static and would carry over from an earlier test, so they are
        // cleared before this test's links object is made.
        links::reset_statics();
        engine.create_object("links").add<links>();
        ShareService::recorded().clear();
    }
    ~SurfacesTest() override {
        // The installed opener is a member of this fixture, so the global pointer to it has to go
        // before the member is destroyed.
        LinkOpener::install(nullptr);
        InternetReachability::force(std::nullopt);
        links::reset_statics();
        engine.set_time_scale(1.0f);
    }
    /// A downloader that holds the site's icons and pictures.
    Get_Data_From_Server& downloaded() {
        put_site();
        Get_Data_From_Server& d = make_downloader();
        EXPECT_TRUE(
            pump([&] { return d.NativeIconGot && Get_Data_From_Server::inst_counter >= 1; }));
        // The wait above ends as soon as one picture is counted. The routine is run again for a
        // further one, since the interstitial test needs slots 1 and 2 both filled.
        d.start_routine(d.DownloadInstImage());
        settle();
        return d;
    }
    RecordedLinkOpener opened;
};

TEST_F(SurfacesTest, TheTileShowsBuiltInGamesThenDownloadedOnesAndNeverTheGameItself) {
    // The replacement below covers the 12 characters of com.promo.g2. Searching with the comma
    // keeps a longer number such as g20 from matching, and the comma itself stays in the list.
    std::string list = campaign_text(16, 5);
    // Built-in slot 2 is the running game itself: it must never be shown or opened.
    list.replace(list.find("com.promo.g2,"), 12, Application::identifier());
    SceneObject& tile = engine.create_object("tile");
    tile.set_active(false);
    auto& ad = tile.add<native_icon_ad>();
    ad.MyTextFile = list;
    ad.MyIcons = grid_picture(512);
    SceneObject& icon = engine.create_object("icon", &tile);
    ad.icon = &icon.add<Image>();
    ad.game_name = &engine.create_object("name", &tile).add<TextLabel>();
    tile.set_active(true);
    std::set<int> shown;
    // 200 steps of a quarter second give the rotation 50 seconds, enough for many different slots
    // to come up. After each step the name must belong to the current slot.
    for (int i = 0; i < 200; ++i) {
        engine.step(0.25f);
        shown.insert(ad.rand);
        EXPECT_NE(ad.rand, 2);
        EXPECT_EQ(ad.game_name->text, ad.game_names[ad.rand]);
    }
    EXPECT_GE(shown.size(), 10u);
    // With no downloader in the scene yet, the icon is still cut from the built-in grid picture.
    EXPECT_EQ(ad.icon->sprite.picture()->name(), "grid");
    ad.open_link();
    ASSERT_EQ(opened.addresses().size(), 1u);
    EXPECT_EQ(opened.addresses().back(), ad.games_links[ad.rand]);

    // Shown again once the download is in: its slots replace the built-in ones.
    Get_Data_From_Server& d = downloaded();
    // Switching the tile off and on is what makes it take over the downloaded slots; a tile that
    // just stays active is not tested here.
    tile.set_active(false);
    tile.set_active(true);
    EXPECT_EQ(ad.games_links[3], d.native_links[3]);
    EXPECT_NE(ad.icon->sprite.picture()->name(), "grid");
    // Paused, the rotation stands still.
    engine.set_time_scale(0.0f);
    // The 40 steps that follow would be 10 seconds of rotation at normal speed, so a slot that
    // stays the same shows the pause holds.
    const int at = ad.rand;
    for (int i = 0; i < 40; ++i)
        engine.step(0.25f);
    EXPECT_EQ(ad.rand, at);
    // Offline the tile hides itself when shown.
    InternetReachability::force(false);
    tile.set_active(false);
    tile.set_active(true);
    EXPECT_FALSE(tile.active_self());
}

TEST_F(SurfacesTest,
       TheInterstitialShowsDownloadedPicturesInSlotsOneAndTwoAndTheCountdownRunsInRealTime) {
    Get_Data_From_Server& d = downloaded();
    // Later checks compare textures with these two pictures by identity, so the test stops here if
    // either is empty.
    ASSERT_TRUE(d.Selected_Inst_images[1] && d.Selected_Inst_images[2]);
    SceneObject& holder = engine.create_object("inst");
    holder.set_active(false);
    auto& inst = holder.add<Custom_Interstitial>();
    SceneObject& picture = engine.create_object("picture");
    inst.inst_bg = &picture.add<RawImage>();
    SceneObject& timer = engine.create_object("timer");
    timer.add<Image>();
    auto& countdown = timer.add<timer_counter>();
    countdown.counter_text = &engine.create_object("count", &timer).add<TextLabel>();
    timer.set_active(false);
    inst.TimerImageObj = &timer;
    // Slots count from 1. Each built-in picture gets its own name so that the set of names seen
    // tells which slots were drawn.
    for (int r = 1; r <= 5; ++r) {
        inst.inst_images[r] =
            Picture::filled(8, 8, {0, 0, 0, 255}, "built-in " + std::to_string(r));
        inst.links[r] = store_link::of("com.built.in" + std::to_string(r));
    }
    holder.set_active(true);
    EXPECT_FALSE(picture.active_self()) << "it starts hidden";
    engine.step(1.0f / 60.0f);
    std::set<std::string> seen;
    // The slot is drawn at random, and 60 showings make it very unlikely that one of the five
    // never appears. Each round also closes the picture, so every showing starts from the closed
    // state.
    for (int i = 0; i < 60; ++i) {
        inst.Show_Custom_Interstitial();
        EXPECT_TRUE(picture.active_self());
        EXPECT_TRUE(Custom_Interstitial::custom_ins_started);
        seen.insert(inst.inst_bg->texture->name());
        const bool downloaded_slot = inst.inst_bg->texture == d.Selected_Inst_images[1] ||
                                     inst.inst_bg->texture == d.Selected_Inst_images[2];
        // A downloaded picture must come with a downloaded link, never a built-in one. The check
        // accepts either of the two links and does not prove that picture and link share a slot.
        if (downloaded_slot) {
            EXPECT_TRUE(inst.SelectedLink == d.Selected_inst_links[1] ||
                        inst.SelectedLink == d.Selected_inst_links[2]);
        }
        inst.UI_Close_btn();
        EXPECT_FALSE(picture.active_self());
        EXPECT_FALSE(Custom_Interstitial::custom_ins_started);
    }
    // Five names are the two downloaded pictures plus built-in 3, 4 and 5; built-in 1 and 2 are
    // replaced by the downloads and must not appear.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen.count("built-in 3") && seen.count("built-in 5"));
    EXPECT_FALSE(seen.count("built-in 1") || seen.count("built-in 2"));
    inst.Show_Custom_Interstitial();
    inst.open_game();
    EXPECT_EQ(opened.addresses().back(), inst.SelectedLink);
    // The countdown: 5 real seconds, paused or not.
    engine.set_time_scale(0.0f);
    // Switched off first, so that finding it active after the next showing proves the showing
    // turned it on.
    timer.set_active(false);
    inst.Show_Custom_Interstitial();
    engine.step(0.5f);
    EXPECT_TRUE(timer.active_self());
    // The countdown runs although the time scale is 0: 5 less 0.5 less 0.7 leaves 3.8, displayed
    // as 4.
    engine.step(0.7f); // 3.8 s left
    EXPECT_EQ(countdown.counter_text->text, "4");
    // Three more seconds take 3.8 down to 0.8, so the timer is still up; the single step after
    // them passes zero and closes it.
    for (int i = 0; i < 3; ++i)
        engine.step(1.0f);
    EXPECT_TRUE(timer.active_self()); // 0.8 s left
    engine.step(1.0f);
    EXPECT_FALSE(timer.active_self());
    // The full 5 seconds are back once it closes, ready for the next showing.
    EXPECT_FLOAT_EQ(countdown.total_time, 5.0f);
}

TEST_F(SurfacesTest, TheBannerRotatesEverySixSecondsAndStopsWhenAdsAreRemoved) {
    SceneObject& strip = engine.create_object("strip");
    SceneObject& holder = engine.create_object("banner");
    holder.set_active(false);
    auto& banner = holder.add<custom_banner_timer>();
    banner.MyTextFile = campaign_text();
    banner.MyIcons = grid_picture(512);
    banner.banner_obj = &strip;
    banner.icon = &engine.create_object("icon", &strip).add<Image>();
    holder.set_active(true);
    EXPECT_EQ(holder.tag(), "custom_banner_timer");
    EXPECT_TRUE(banner.Called);
    engine.step(1.0f / 60.0f);
    EXPECT_TRUE(strip.active_self());
    int changes = 0, last = banner.rand;
    // 3600 frames of a sixtieth make one minute, which at six seconds a turn is about ten draws.
    // Only a changed slot can be counted, so repeated draws lower the total.
    for (int i = 0; i < 60 * 60; ++i) {
        engine.step(1.0f / 60.0f);
        if (banner.rand != last) ++changes;
        last = banner.rand;
    }
    EXPECT_GE(changes, 7); // about ten steps in a minute, a few drawing the same game again
    EXPECT_LE(changes, 10);
    banner.close_btn_banner();
    EXPECT_FALSE(strip.active_self());
    // The strip is already closed at this point, so the checks below show that the button cannot
    // bring it back once ads are removed.
    keys::RemoveAds.write(1);
    banner.on_btn_banner();
    EXPECT_FALSE(banner.Called);
    EXPECT_FALSE(strip.active_self());
}

TEST_F(SurfacesTest, TopNewGamesOpensAFurtherGameOrTheMoreGamesPage) {
    SceneObject& b = engine.create_object("top");
    auto& top = b.add<Top_new_games>();
    engine.step(1.0f / 60.0f);
    top.open_top_new_game(); // no downloader
    EXPECT_EQ(opened.addresses().back(), links::more_games_link1);
    Get_Data_From_Server& d = downloaded();
    top.server_script = &d;
    for (int i = 0; i < 20; ++i) {
        top.open_top_new_game();
        const std::string& link = opened.addresses().back();
        // The search starts at slot 1, so an address found only in slot 0 would fail.
        EXPECT_NE(std::find(d.top_new_games_links.begin() + 1, d.top_new_games_links.end(), link),
                  d.top_new_games_links.end())
            << link;
    }
    // With the game's own address in all six slots there is no other game to offer. The tap then
    // opens more_games_link, not the more_games_link1 used when there is no downloader.
    d.top_new_games_links.assign(6, store_link::own());
    top.open_top_new_game();
    EXPECT_EQ(opened.addresses().back(), links::more_games_link);
}

TEST_F(SurfacesTest, RatePromptAndRateOrMoreGamesButton) {
    // The link table made by the fixture gets a frame to fill in its addresses before they are
    // compared.
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(links::rate_us_link, store_link::own());
    EXPECT_EQ(links::more_games_link, links::developer_page());
    SceneObject& menu = engine.create_object("menu");
    SceneObject& panel = engine.create_object("rate_panel");
    auto& rate = panel.add<rate_us_panel>();
    rate.mainMenuPanel = &menu;
    EXPECT_TRUE(rate_us_panel::is_rate_us);
    rate.rate_us_pressed();
    EXPECT_EQ(opened.addresses().back(), links::rate_us_link);
    EXPECT_EQ(keys::rate_us_pressed.read(), 1);
    EXPECT_FALSE(panel.active_self());
    EXPECT_FALSE(rate_us_panel::is_rate_us);
    // The menu is hidden first so that the refusal has something to restore; the panel is reopened
    // because the earlier press closed it.
    menu.set_active(false);
    panel.set_active(true);
    rate.NooooPressed();
    EXPECT_TRUE(menu.active_self());

    keys::yes_no_rate_us.write(-1); // the first run's "not asked yet"
    SceneObject& b = engine.create_object("rate_button");
    b.add<Image>();
    Button& button = b.add<Button>();
    auto& check = b.add<rate_us_check>();
    check.icon = b.get<Image>();
    check.more_Games = Sprite::whole(Picture::filled(4, 4, {1, 2, 3, 255}), "more");
    engine.step(1.0f / 60.0f);
    button.click();
    EXPECT_EQ(opened.addresses().back(), links::rate_us_link);
    keys::yes_no_rate_us.write(0);
    // Writing the key does not change the button by itself; this call reads the answer again and
    // switches both the icon and the tap.
    check.Do_Rate_Us_Things();
    EXPECT_EQ(check.icon->sprite.name(), "more");
    button.click();
    EXPECT_EQ(opened.addresses().back(), links::more_games_link);
    // The new tap action has replaced the old one. Were it added instead, a single tap would open
    // the rating page and the games page together.
    EXPECT_EQ(button.on_click.size(), 1u);
}

TEST_F(SurfacesTest, ShareSharesTheGamesOwnStoreAddress) {
    SceneObject& o = engine.create_object("share");
    auto& share = o.add<Share>();
    engine.step(1.0f / 60.0f);
    share.share_game();
    // The fixture empties the record before each test, so the one entry is from this tap; stopping
    // here on failure keeps back() from reading an empty list.
    ASSERT_EQ(ShareService::recorded().size(), 1u);
    const auto& s = ShareService::recorded().back();
    EXPECT_EQ(s.headline, "Tarnhollow");
    EXPECT_EQ(s.subject, "Real awesome game");
    EXPECT_EQ(s.text, "Try this game as a challenge " + store_link::own());
}

TEST_F(SurfacesTest, TheOtherStoresLinksKeepTheSecondMoreGamesPage) {
    SceneObject& o = engine.create_object("amazon_links");
    o.set_active(false);
    // The store has to be chosen while the object is inactive: activation writes the addresses,
    // and they are read below with no frame in between.
    o.add<links>().plate_form = links::amazon;
    o.set_active(true);
    EXPECT_EQ(links::rate_us_link, "amzn://apps/android?p=com.tarnhollow.game");
    EXPECT_EQ(links::more_games_link, "amzn://apps/android?p=com.tarnhollow.game&showAll=1");
    // Choosing the other store changes the first two addresses only; this one remains the
    // developer page.
    EXPECT_EQ(links::more_games_link1, links::developer_page());
}

} // namespace
} // namespace th::testing
