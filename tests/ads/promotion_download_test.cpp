// The promotion download: the campaign file's rules, the icon sheet's order, the interstitial
// pictures, the restarter, and a hostile or broken promotion site.
#include "promo_fixture.h"

#include "ads/campaign_list.h"
#include "ads/icon_sheet.h"
#include "ads/server_calling.h"
#include "ads/store_link.h"

#include <cctype>
#include <set>

namespace th::testing {
namespace {

// Joins without escaping, so it suits plain ids or ones written already escaped, such as
// com.a%3Bb%20c.
std::string link_of(const std::string& id) {
    return store_link::details_prefix() + id;
}

TEST(CampaignList, IdsAreCleanedAndNamesKeptAsReceived) {
    // Spaces and line feeds go everywhere first, then unwanted characters go from both ends until
    // one may stay. "..X.com.a.b.." loses two dots, X and a dot in front, stops at c, and loses
    // two dots behind.
    struct Case {
        std::string raw;
        std::string id;
    };
    const Case cases[] = {
        {"  com.a.b \n", "com.a.b"},
        {"\ncom . a\n.b", "com.a.b"}, // spaces and line feeds go from the inside too
        {"Com.a.bX", "om.a.b"},       // upper case at the ends goes, every such character
        {"..X.com.a.b..", "com.a.b"},
        {"com.A.b", "com.A.b"},         // inside, upper case and dots are kept
        {"\tcom.a_b-9\r", "com.a_b-9"}, // a tab or carriage return is stripped only at the ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(campaign_list::clean_id(c.raw), c.id);
    }
    std::string text = " com.g1 \n, My  Game\nOne ,";
    // Each round ends in a comma, so com.f1 starts an entry of its own: 32 entries of pairs and 5
    // further ids make 37.
    for (int i = 2; i <= 16; ++i)
        text += "com.g" + std::to_string(i) + ",n" + std::to_string(i) + ",";
    text += "com.f1,com.f2,com.f3,com.f4,com.f5";
    const campaign_list l = campaign_list::parse(text);
    EXPECT_TRUE(l.complete());
    EXPECT_EQ(l.links[1], link_of("com.g1"));
    EXPECT_EQ(l.names[1], " My  Game\nOne ");
    EXPECT_EQ(l.names[16], "n16");
}

TEST(CampaignList, FurtherGamesAreCountedFromTheEnd) {
    // 37 entries: slot k holds the k-th id from the end.
    const campaign_list full = campaign_list::parse(campaign_text());
    ASSERT_TRUE(full.complete());
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(full.further_links[k], link_of("com.promo.f" + std::to_string(6 - k)));
    // 32 entries: the further links come from the last pairs, names included.
    const campaign_list pairs_only = campaign_list::parse(campaign_text(16, 0));
    ASSERT_TRUE(pairs_only.complete());
    // "Game 16" loses its space and its upper-case first letter.
    EXPECT_EQ(pairs_only.further_links[1], link_of("ame16"));
    // Counting back from entry 32: "Game 16", g16, "Game 15", g15, "Game 14". Slots 2 and 4
    // therefore hold real ids and the odd slots hold names cleaned as if they were ids.
    EXPECT_EQ(pairs_only.further_links[2], link_of("com.promo.g16"));
    EXPECT_EQ(pairs_only.further_links[4], link_of("com.promo.g15"));
    EXPECT_EQ(pairs_only.further_links[5], link_of("ame14"));
}

TEST(CampaignList, AShortFileOrABlankIdStopsWhereItIs) {
    const campaign_list short_list = campaign_list::parse(campaign_text(5, 0));
    // Ten entries give five pairs. With the pairs incomplete nothing is counted from the end, so
    // the last entries do not turn up as further games.
    EXPECT_EQ(short_list.pairs, 5);
    EXPECT_EQ(short_list.further, 0);
    EXPECT_FALSE(short_list.complete());
    EXPECT_EQ(short_list.names[5], "\nGame 5"); // the line break after the comma is kept
    EXPECT_EQ(short_list.links[6], "");

    std::string blank = campaign_text();
    // 12 is the length of "com.promo.g3". The replacement cleans to nothing, so reading stops
    // after pair 2, and the name "Game 3" is not stored although it is there.
    blank.replace(blank.find("com.promo.g3"), 12, " .-. ");
    const campaign_list stopped = campaign_list::parse(blank);
    EXPECT_EQ(stopped.pairs, 2);
    EXPECT_EQ(stopped.names[3], "");
    EXPECT_FALSE(stopped.complete());
}

TEST(CampaignList, HostileIdsStayOneQueryValueOfTheStoreLink) {
    const std::string ten_kb(10 * 1024, 'a');
    const std::string cases[] = {
        "com.a;rm -rf x", "com.$(touch /tmp/p)x", "com.\"q'x", "com.a b", "com.é.x", ten_kb};
    for (const std::string& id : cases) {
        SCOPED_TRACE(id.substr(0, 30));
        const std::string link = store_link::of(id);
        ASSERT_EQ(link.rfind(store_link::details_prefix(), 0), 0u);
        const std::string value = link.substr(store_link::details_prefix().size());
        for (char c : value) {
            // Letters, digits, four marks and the percent sign are all that may remain, so nothing
            // can end the value or start another parameter. The cast is needed because the bytes
            // of é can be negative as char, which isalnum does not accept.
            const bool safe = std::isalnum(static_cast<unsigned char>(c)) || c == '%' || c == '-' ||
                              c == '.' || c == '_' || c == '~';
            EXPECT_TRUE(safe) << "raw '" << c << "' in " << value.substr(0, 60);
        }
    }
    // The space becomes %20 here, whereas clean_id would have dropped it: of() escapes an id and
    // does not clean it.
    EXPECT_EQ(store_link::of("com.a;b c"), link_of("com.a%3Bb%20c"));
    EXPECT_EQ(store_link::of("com.$(x)"), link_of("com.%24%28x%29"));
}

TEST(IconSheet, SixteenCellsRowByRowFromTheTopLeft) {
    const auto icons = icon_sheet::slice(grid_picture(512));
    EXPECT_TRUE(icons[0].empty());
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        // Slots count from 1. Slot 7 is row 1, column 2: its rectangle starts at (256, 128), and
        // its middle pixel has red 120 and green 60.
        const int row = (n - 1) / 4, column = (n - 1) % 4;
        ASSERT_FALSE(icons[n].empty());
        EXPECT_EQ(icons[n].rect(), (PixelRect{column * 128, row * 128, 128, 128}));
        EXPECT_EQ(icons[n].pivot(), glm::vec2(0.5f, 0.5f));
        EXPECT_EQ(icons[n].pixel(64, 64).r, 60 * column);
        EXPECT_EQ(icons[n].pixel(64, 64).g, 60 * row);
    }
    // Only 512 is accepted. 256 and 1024 would divide evenly into four and are refused all the
    // same.
    for (int side : {256, 511, 1024}) {
        const auto refused = icon_sheet::slice(grid_picture(side));
        for (const Sprite& s : refused)
            EXPECT_TRUE(s.empty()) << side;
    }
}

TEST_F(PromoTest, TheWholeMaterialArrivesAndFillsItsSlots) {
    // The files have to be in place before the downloader is made, because it starts asking then.
    put_site();
    Get_Data_From_Server& d = make_downloader();
    EXPECT_EQ(d.object().tag(), "ads_obj");
    EXPECT_TRUE(d.object().kept());
    EXPECT_EQ(d.account_name_is, "tarnh1");
    // The icons and the first interstitial are awaited together, since the checks below read both.
    ASSERT_TRUE(pump([&] { return d.NativeIconGot && Get_Data_From_Server::inst_counter == 1; }));
    EXPECT_TRUE(d.LinksGot);
    EXPECT_EQ(d.native_links[1], link_of("com.promo.g1"));
    EXPECT_EQ(d.native_names[16], "\nGame 16");
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(d.inst_links[k], link_of("com.promo.f" + std::to_string(6 - k)));
    EXPECT_EQ(d.top_new_games_links, d.inst_links);
    for (int n = 1; n <= 16; ++n)
        EXPECT_FALSE(d.native_images[n].empty());
    // Picture r belongs to the r-th further game in file order.
    const int r = d.PreRandVal;
    ASSERT_TRUE(d.Selected_Inst_images[1]);
    // put_site() makes picture r 40 + r pixels wide, so the width tells which one came: for r = 2
    // it is 42, and the link has to be that of f2.
    EXPECT_EQ(d.Selected_Inst_images[1]->width(), 40 + r);
    EXPECT_EQ(d.Selected_inst_links[1], link_of("com.promo.f" + std::to_string(r)));
    const std::vector<std::string> expect_first = {"/" + Application::identifier() +
                                                   "/compaign.html"};
    EXPECT_EQ(requests().front(), expect_first.front());
}

TEST_F(PromoTest, PictureRequestsNeverAskTheSameNumberTwiceInARowAndOnlyTwoAreOffered) {
    put_site();
    Get_Data_From_Server& d = make_downloader();
    ASSERT_TRUE(pump([&] { return Get_Data_From_Server::inst_counter == 1; }));
    std::vector<int> asked_numbers{d.PreRandVal};
    // The numbers come from the promotion's own generator: the game's draws stay as seeded.
    Random::seed(3);
    for (int i = 0; i < 30; ++i) {
        // One request at a time. PreRandVal is read straight after the start, before the picture
        // arrives, and settle() lets it be counted: 1 + 30 gives the 31 below.
        d.start_routine(d.DownloadInstImage());
        asked_numbers.push_back(d.PreRandVal);
        settle();
    }
    // Both draws follow a seed of 3. They differ if anything drew from the game's generator during
    // the thirty requests.
    const int game_draw = Random::range(0, 1'000'000);
    Random::seed(3);
    EXPECT_EQ(game_draw, Random::range(0, 1'000'000))
        << "the picture requests drew from the game's generator";
    for (size_t i = 1; i < asked_numbers.size(); ++i)
        EXPECT_NE(asked_numbers[i], asked_numbers[i - 1]);
    std::set<int> seen(asked_numbers.begin(), asked_numbers.end());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 31);
    EXPECT_TRUE(d.Selected_Inst_images[2]);
    // Slots start at 1, so a size of 3 leaves room for two pictures on offer.
    EXPECT_EQ(d.Selected_Inst_images.size(), 3u);
    EXPECT_TRUE(d.Inst_images[5]);
}

TEST_F(PromoTest, ABrokenSiteStoresNothingAndTheRestarterTriesAgainLater) {
    // The site answers 500 to everything at first.
    Get_Data_From_Server& d = make_downloader();
    // Lets the failed attempt end before the files are put, so that what arrives later can only be
    // the restarter's doing.
    settle();
    EXPECT_FALSE(d.LinksGot);
    EXPECT_EQ(d.native_links[1], "");
    // A later scene's restarter fetches it once the site works.
    put_site();
    SceneObject& later = engine.create_object("ServerCalling");
    later.add<ServerCalling>();
    ASSERT_TRUE(pump([&] { return d.NativeIconGot && Get_Data_From_Server::inst_counter >= 1; }));
    EXPECT_EQ(d.native_links[2], link_of("com.promo.g2"));
}

TEST_F(PromoTest, LeavingTheSceneDropsTheRestartersRequest) {
    put_site();
    Get_Data_From_Server::promo_site_override = "http://127.0.0.1:1/"; // nothing listens there
    SceneObject& ads = engine.create_object("ads_obj");
    Get_Data_From_Server& d = ads.add<Get_Data_From_Server>();
    settle();
    ASSERT_FALSE(d.LinksGot);
    // The first attempt has failed at the dead address. Only now does the downloader point to the
    // fixture's site, so the one request in flight below is the restarter's.
    d.MyWebLink = site();
    delay_ms = 400; // the answer is still on its way when the scene is left
    SceneObject& later = engine.create_object("ServerCalling");
    later.add<ServerCalling>();
    engine.step(1.0f / 60.0f); // its first frame starts the request
    EXPECT_EQ(web.in_flight(), 1u);
    engine.destroy(later);
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(web.in_flight(), 0u);
    // A condition that does not hold just runs frames for 0.3 seconds; the false result is
    // expected and ignored.
    pump([] { return false; }, 0.3);
    EXPECT_FALSE(d.LinksGot);
}

TEST_F(PromoTest, BadPicturesAreRefusedWhole) {
    put_site();
    const std::string id = "/" + Application::identifier();
    std::string lying = as_text(grid_picture(512)->encode_jpeg());
    // The frame header's height and width (after the FFC0 marker) made to say 60000 x 60000.
    const size_t sof = lying.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // Both sizes are stored high byte first: EA 60 is 60000.
    lying[sof + 5] = '\xEA';
    lying[sof + 6] = '\x60';
    lying[sof + 7] = '\xEA';
    lying[sof + 8] = '\x60';
    struct Case {
        const char* what;
        std::string sheet;
    };
    const Case cases[] = {
        {"a sheet of 256x256", as_text(grid_picture(256)->encode_jpeg())},
        {"a header that lies about the size", lying},
        {"a cut-off picture", as_text(grid_picture(512)->encode_jpeg()).substr(0, 300)},
        {"text, not a picture", "<html>hello</html>"},
        {"a PNG of 513x513", as_text(grid_picture(513)->encode_png())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(id + "/ads.jpg", c.sheet);
        for (int r = 1; r <= 5; ++r)
            put("/inst/" + std::to_string(r) + ".jpg", c.sheet);
        // The counter is shared by all downloaders, so each case starts it again from 0.
        Get_Data_From_Server::inst_counter = 0;
        SceneObject& ads = engine.create_object(std::string("ads_") + c.what);
        Get_Data_From_Server::promo_site_override = site();
        Get_Data_From_Server& d = ads.add<Get_Data_From_Server>();
        settle();
        // in_flight() can be 0 for a moment between one download and the next it leads to; the
        // second call catches what started in that gap.
        settle();
        // The campaign file is good in each case, so what is missing afterwards is down to the
        // pictures alone.
        EXPECT_TRUE(d.LinksGot);
        EXPECT_FALSE(d.NativeIconGot);
        for (const Sprite& s : d.native_images)
            EXPECT_TRUE(s.empty());
        // Pictures of another size are fine as interstitials; broken ones are not counted.
        const bool usable = c.sheet.size() > 1000 && c.what[0] == 'a' &&
                            std::string(c.what).find("lies") == std::string::npos;
        EXPECT_EQ(static_cast<bool>(d.Selected_Inst_images[1]), usable);
        EXPECT_EQ(Get_Data_From_Server::inst_counter, usable ? 1 : 0);
        engine.destroy(ads);
        engine.step(1.0f / 60.0f);
    }
}

TEST_F(PromoTest, AnAccountWithoutASiteOnlyFails) {
    int with_site = 0, plain = 0;
    for (int a = 0; a < Get_Data_From_Server::account_count; ++a) {
        const auto& row =
            Get_Data_From_Server::account_row(static_cast<Get_Data_From_Server::account>(a));
        const std::string s = row.site;
        with_site += !s.empty();
        plain += s.rfind("http://", 0) == 0;
        if (!s.empty()) {
            // File paths are joined straight onto the site, so its closing slash is required.
            EXPECT_EQ(s.back(), '/');
        }
        EXPECT_FALSE(std::string(row.code).empty());
    }
    // Fixed totals of the account table: adding, removing or changing a site there means changing
    // these two numbers.
    EXPECT_EQ(with_site, 21);
    EXPECT_EQ(plain, 2);

    // Built by hand instead of with make_downloader(), which would set promo_site_override. The
    // object stays hidden until the account is chosen, so that start-up reads the chosen one.
    SceneObject& ads = engine.create_object("ads_obj");
    ads.set_active(false);
    Get_Data_From_Server& d = ads.add<Get_Data_From_Server>();
    d.account_is = Get_Data_From_Server::Valewood_Games;
    ads.set_active(true);
    EXPECT_EQ(d.MyWebLink, "");
    EXPECT_EQ(d.account_name_is, "valew23");
    settle();
    EXPECT_FALSE(d.LinksGot);
    // The fixture's server was not asked for anything: without a site the download fails before a
    // request reaches it.
    EXPECT_TRUE(requests().empty());
}

} // namespace
} // namespace th::testing
