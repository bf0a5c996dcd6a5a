// The coin-pack, reward and gift panels, and the purchase store on the ad object with the local
// purchase service: answers, double taps, and a kill between the answer and the grant.
#include "shop_fixture.h"

#include "../platform/pref_test_dir.h"
#include "economy/gift_panel_controller.h"
#include "economy/inventory.h"
#include "economy/nec_selection.h"
#include "economy/purchase_store.h"
#include "economy/reward_coins.h"
#include "economy/weapon_selection.h"
#include "economy/weapons_upgrade.h"
#include "localisation/language_changer_manager.h"
#include "platform/animation/animator.h"
#include "platform/ui/image.h"
#include "scenes/language_data.h"

#include <set>

namespace th::testing {
namespace {

// The card's price is read from the label handed to buy_weapon, so 10 coins against "500" is a
// refusal. That refusal swaps the shop for the coin packs, and ok_pressed() swaps them back; the
// test sets no previous panel itself.
TEST_F(ShopTest, TheCoinPacksOpenedFromTheWeaponShopReturnThere) {
    camera();
    SceneObject& weapons = object("WeaponSelection", false);
    auto& shop = weapons.add<weapon_selection>();
    shop.guns.emplace_back(&object("Weapon0", false, &weapons));
    SceneObject& card = object("Weapon1", true, &weapons);
    shop.guns.emplace_back(&card);
    TextLabel& price = label("Price", "500", &card);
    SceneObject& coins = object("CoinPacks", false);
    auto& packs = coins.add<nec_selection>();
    shop.not_enough_coinobj = &coins;
    weapons.set_active(true);
    backend.frame();
    Prefs::set_int("total_coins", 10);
    shop.buy_weapon(&price.object());
    EXPECT_TRUE(coins.active_self());
    EXPECT_FALSE(weapons.active_self());
    packs.ok_pressed();
    EXPECT_TRUE(weapons.active_self());
    EXPECT_FALSE(coins.active_self());
}

TEST_F(ShopTest, TheCoinPacksOpenedByAnUpgradeReturnToTheUpgradePanel) {
    camera();
    Prefs::set_int("total_coins", 5);
    SceneObject& weapons = object("WeaponSelection", false);
    SceneObject& upgrade = object("WeaponUpgrade", false);
    upgrade.add<weapons_upgrade>().weapons_selection_panel = &weapons;
    SceneObject& page = object("Weapon1", true, &upgrade);
    SceneObject& row = object("Stat_damage", true, &page);
    auto& stat = row.add<inventory>();
    stat.inventory_name = "damage";
    // Five coins are less than either non-zero price, 60 or 200, so the upgrade is refused
    // whichever of them comes next.
    stat.upgrade_prices = {0, 0, 60, 200};
    stat.upgrade_price_text = &label("Price", "", &row);
    stat.upgrade_btn = &object("UpgradeButton", true, &row);
    stat.bar_image = &object("Bar", true, &row).add<Image>();
    SceneObject& coins = object("CoinPacks", false);
    auto& packs = coins.add<nec_selection>();
    stat.not_enough_coinobj = &coins;
    // The coin packs were opened from the weapon selection before.
    packs.set_prev_panel(&weapons);
    upgrade.set_active(true);
    backend.frame();
    stat.upgrade_pressed();
    EXPECT_TRUE(coins.active_self());
    // Unlike the weapon shop, the upgrade panel stays showing beneath the coin packs, so OK has
    // just the packs to close.
    EXPECT_TRUE(upgrade.active_self());
    packs.ok_pressed();
    EXPECT_FALSE(coins.active_self());
    EXPECT_TRUE(upgrade.active_self());
    EXPECT_FALSE(weapons.active_self()) << "OK went back to an earlier panel";
    EXPECT_EQ(Prefs::get_int("total_coins"), 5);
}

// The main menu and the level selection both show when the reward panel is activated, while the
// settings are hidden. The panel hides both and keeps one to return to, the level selection, so OK
// must not bring the main menu back.
TEST_F(ShopTest, TheRewardPanelRemembersTheLaterOfTwoShowingPanelsAndHidesBoth) {
    camera();
    SceneObject& main_menu = object("MainMenu");
    SceneObject& settings = object("Settings", false);
    SceneObject& levels = object("LevelSelection");
    SceneObject& reward = object("Reward", false);
    auto& panel = reward.add<reward_coins>();
    panel.main_menu_panel = &main_menu;
    panel.setting_menu_panel = &settings;
    panel.level_selection_panel = &levels;
    backend.frame();
    // The panels are assigned while the reward object is inactive, because it looks for the
    // showing ones once it is activated.
    reward.set_active(true);
    backend.frame();
    EXPECT_EQ(panel.prev_panel.get(), &levels);
    EXPECT_FALSE(main_menu.active_self());
    EXPECT_FALSE(levels.active_self());
    panel.ok_pressed();
    EXPECT_TRUE(levels.active_self());
    EXPECT_FALSE(main_menu.active_self());
    EXPECT_FALSE(reward.active_self());
}

TEST_F(ShopTest, TheGiftCrateOpensTimeSecondsOfGameTimeAfterThePanelShows) {
    SceneObject& gift = object("Gift", false);
    Animator& own = gift.add<Animator>();
    auto& controller = gift.add<GiftPanelController>();
    controller.time = 1.5f;
    SceneObject& crate = object("Crate", false, &gift);
    Animator& opening = crate.add<Animator>();
    // Switched off beforehand so that an enabled animator later can only be the controller's
    // doing. The crate itself shows at once; what waits is its opening animation.
    opening.set_enabled(false);
    controller.Crate = &crate;
    gift.set_active(true);
    backend.frame();
    EXPECT_TRUE(crate.active_self());
    // Frames last a sixtieth of a second, so 80 and then 95 frames fall on either side of the 1.5
    // s delay with room for a frame or two of start-up.
    backend.frames(80); // 1.33 s
    EXPECT_FALSE(opening.enabled());
    EXPECT_TRUE(own.enabled());
    backend.frames(15); // 1.58 s
    EXPECT_TRUE(opening.enabled());
    EXPECT_FALSE(own.enabled());
}

// Joins the two ends of a purchase: nec_selection asks for a pack, and PurchaseStore on the ad
// object puts it to the service and grants the answer. Tests call build() before touching the
// three pointers, which are null until then. The mode is set on the one shared
// LocalPurchaseService, not on an object of the fixture, so it can change between purchases.
class PurchaseTest : public ShopTest {
  protected:
    /// The ad object with the purchase store and its dialog, and a coin-pack panel of five packs.
    void build() {
        camera();
        SceneObject& ads = object("ads_obj");
        ads.set_tag("ads_obj");
        purchases = &ads.add<PurchaseStore>();
        dialog = &object("ConfirmDialog", false);
        purchases->confirm_dialog = dialog;
        purchases->question = &label("Question", "", dialog);
        SceneObject& coins = object("CoinPacks");
        packs = &coins.add<nec_selection>();
        // Counts and prices pair up by index: pack one is 500 coins for 0.99, pack two 1500 for
        // 2.49. The prices are text and appear in the question as written.
        packs->coins_count = {500, 1500, 4000, 10000, 25000};
        packs->buy_prices = {"0.99", "2.49", "4.99", "9.99", "19.99"};
        backend.frame();
    }
    void use(LocalPurchaseService::Mode mode) { LocalPurchaseService::instance().set_mode(mode); }

    PurchaseStore* purchases = nullptr;
    SceneObject* dialog = nullptr;
    nec_selection* packs = nullptr;
};

TEST_F(PurchaseTest, APackIsGrantedOnlyWhenTheServiceApproves) {
    const struct {
        LocalPurchaseService::Mode mode;
        int coins;
    } cases[] = {{LocalPurchaseService::Mode::approve, 10 + 1500},
                 {LocalPurchaseService::Mode::decline, 10},
                 {LocalPurchaseService::Mode::fail, 10}};
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The balance is put back for each case, since the approved one leaves 1510 behind.
        Prefs::set_int("total_coins", 10);
        use(c.mode);
        packs->buy_coins_pack_two();
        EXPECT_EQ(Prefs::get_int("total_coins"), 10); // never inside the call that asked
        backend.frames(2);
        EXPECT_EQ(Prefs::get_int("total_coins"), c.coins);
        EXPECT_EQ(purchases->pending(), 0);
        // The ledger must be empty after a refusal or a failure too, or the answer would be handed
        // out again in a later run.
        EXPECT_FALSE(Prefs::has(LocalPurchaseService::ledger_key));
    }
}

TEST_F(PurchaseTest, TheDialogAsksAndADoubleTapGrantsOnce) {
    build();
    use(LocalPurchaseService::Mode::ask);
    Prefs::set_int("total_coins", 0);
    packs->buy_coins_pack_one();
    EXPECT_TRUE(dialog->active_self());
    EXPECT_EQ(purchases->question->text, "Buy 500 coins for 0.99?");
    // While the first question is open, a second tap and a tap on another pack are both ignored,
    // and so is the second confirmation. The balance ends at 500, not 1000 or 4500.
    packs->buy_coins_pack_one();
    packs->buy_coins_pack_three();
    purchases->confirm_purchase();
    purchases->confirm_purchase();
    backend.frames(3);
    EXPECT_EQ(Prefs::get_int("total_coins"), 500);
    EXPECT_FALSE(dialog->active_self());

    packs->buy_coins_pack_one();
    // Cancelling must also free the store for the next request: the remove_ads() call below would
    // be ignored if the cancelled question still counted as open.
    purchases->cancel_purchase();
    backend.frames(2);
    EXPECT_EQ(Prefs::get_int("total_coins"), 500);
    packs->remove_ads();
    purchases->confirm_purchase();
    backend.frames(2);
    EXPECT_EQ(Prefs::get_int("RemoveAds"), 1);
}

TEST_F(PurchaseTest, TheDialogAsksInTheChosenLanguage) {
    const std::vector<LanguageEntry> languages = game_languages();
    ASSERT_GE(languages.size(), 7u);
    std::vector<std::filesystem::path> files;
    // The position in this list is the number saved in language_selected, so the files must keep
    // the order of game_languages().
    for (const LanguageEntry& l : languages)
        files.push_back(l.file);
    build();
    use(LocalPurchaseService::Mode::ask);
    std::set<std::string> questions;
    for (size_t n = 0; n < languages.size(); ++n) {
        SCOPED_TRACE(languages[n].name);
        // The manager keeps state outside its object, so it is reset before each language and once
        // more after the loop, to leave nothing for later tests.
        Language_Changer_Manager::reset();
        Prefs::set_int("language_selected", static_cast<int>(n));
        // Kept inactive until the file list is set, so that the manager finds its files when it
        // starts.
        SceneObject& o = object("Languages" + std::to_string(n), false);
        o.add<Language_Changer_Manager>().languageFiles = files;
        o.set_active(true);
        packs->buy_coins_pack_one();
        // Copied before the cancel. The question is written inside the call that asks, so no frame
        // is needed before reading it.
        const std::string asked = purchases->question->text;
        purchases->cancel_purchase();
        backend.frames(2);
        // A brace left in the text would mean that a placeholder for the coins or the price was
        // not filled in.
        EXPECT_EQ(asked.find('{'), std::string::npos) << asked;
        if (languages[n].name == "English") {
            EXPECT_EQ(asked, "Buy 500 coins for 0.99?");
        } else if (languages[n].name == "German") {
            EXPECT_EQ(asked, "500 Münzen für 0.99 kaufen?");
        }
        questions.insert(asked);
        packs->remove_ads();
        questions.insert(purchases->question->text);
        purchases->cancel_purchase();
        backend.frames(2);
        engine.destroy(o);
        backend.frame();
    }
    Language_Changer_Manager::reset();
    // Two questions per language, one for coins and one for removing ads, so seven languages must
    // give 14 different texts. A language that fell back to another's wording would make the set
    // smaller.
    EXPECT_EQ(questions.size(), 2 * languages.size()) << "each language asks in words of its own";
}

TEST_F(PurchaseTest, APackOutOfRangeOrAMissingPanelAsksForNothing) {
    build();
    // With two packs left, the fifth lies past the end of the list. The message counts packs from
    // 1, as the buttons do.
    packs->coins_count = {500, 1500};
    LogCapture log;
    packs->buy_coins_pack_fifth();
    EXPECT_EQ(log.count("coin pack 5 is not on sale"), 1);
    EXPECT_EQ(purchases->pending(), 0);
    // Without a panel there is no pack to look up, so even pack 1 is refused with the same
    // message. The call goes straight to the store because the panel's own button is not what is
    // tested here.
    purchases->callback = nullptr;
    purchases->buy_cash_pack_1();
    EXPECT_EQ(log.count("coin pack 1 is not on sale"), 1);
    backend.frames(2);
    EXPECT_EQ(Prefs::get_int("total_coins"), 0);
}

TEST_F(PurchaseTest, AGrantThatWouldPassTheLargestBalanceIsRefusedAndNotTriedAgain) {
    build();
    Prefs::set_int("total_coins", 999'999'000);
    LogCapture log;
    packs->buy_coins_pack_two();
    backend.frames(2);
    // 999,999,000 + 1500 would be 1,000,000,500, past the largest balance. The grant is refused
    // whole, not cut down to fit.
    EXPECT_EQ(Prefs::get_int("total_coins"), 999'999'000);
    EXPECT_EQ(log.count("would leave the range"), 1);
    // The refused purchase still leaves the ledger; otherwise each later run would try it again
    // and fail in the same way.
    EXPECT_FALSE(Prefs::has(LocalPurchaseService::ledger_key));
}

// A run killed after the service approved (the answer is in its ledger) but before the grant:
// the next run grants it once, and a third run does not grant it again.
TEST(PurchaseKillTest, AnAnswerHandedOutAgainAfterAKillIsGrantedOnce) {
    TempDir dir;
    LocalPurchaseService::instance().set_mode(LocalPurchaseService::Mode::approve);
    // Plays one run of the game on the same save directory: it opens the prefs, builds a new
    // engine, calls `play` and tears everything down. What passes from run to run through the save
    // is what a restarted game would find there.
    auto run = [&](const std::function<void(Engine&, HeadlessBackend&, nec_selection&)>& play) {
        std::unique_ptr<PrefStore> store = PrefStore::open(dir.path());
        Prefs::install(store.get());
        {
            // The inner scope destroys the engine and its components while the prefs are still
            // installed, since they use them.
            Engine engine;
            HeadlessBackend backend(engine);
            SceneObject& ads = engine.create_object("ads_obj");
            ads.set_tag("ads_obj");
            ads.add<PurchaseStore>();
            auto& packs = engine.create_object("CoinPacks").add<nec_selection>();
            packs.coins_count = {500, 1500, 4000, 10000, 25000};
            backend.frame();
            play(engine, backend, packs);
        }
        Prefs::install(nullptr);
    };
    run([](Engine&, HeadlessBackend&, nec_selection& packs) {
        Prefs::set_int("total_coins", 10);
        packs.buy_coins_pack_three(); // approved at once; the grant would come next frame
    });
    {
        // Reads the save between runs to show that the kill fell where intended: the balance is
        // still 10, but the answer is already in the ledger. The scope closes this store before
        // the next run opens the directory.
        std::unique_ptr<PrefStore> store = PrefStore::open(dir.path());
        EXPECT_EQ(store->get_int("total_coins"), 10);
        EXPECT_FALSE(store->get_string(LocalPurchaseService::ledger_key).empty());
    }
    run([](Engine&, HeadlessBackend& backend, nec_selection&) { backend.frames(2); });
    // The third run finds an empty ledger. A second grant would make the balance 8010 instead of
    // 10 + 4000 = 4010.
    run([](Engine&, HeadlessBackend& backend, nec_selection&) { backend.frames(2); });
    std::unique_ptr<PrefStore> store = PrefStore::open(dir.path());
    EXPECT_EQ(store->get_int("total_coins"), 4010);
    // The key holds the number of the last request granted; this was the first request in a new
    // save.
    EXPECT_EQ(store->get_int(PurchaseStore::granted_key), 1);
    EXPECT_FALSE(store->has(LocalPurchaseService::ledger_key));
}

// A grant saved but the service never told (a kill right after the grant): the answer handed out
// again is recognised by its request number.
TEST(PurchaseKillTest, AnAnswerGrantedBeforeTheKillIsNotGrantedAgain) {
    TempDir dir;
    {
        std::unique_ptr<PrefStore> store = PrefStore::open(dir.path());
        store->set_int("total_coins", 4010);
        // Equal to the request number in the ledger line below, which is how the store can tell
        // that these 4000 coins are already in the balance.
        store->set_int(PurchaseStore::granted_key, 7);
        // A ledger line holds the request number, the coins and the product, separated by tabs and
        // ended by a newline.
        store->set_string(LocalPurchaseService::ledger_key, "7\t4000\tcoin_pack_3\n");
    }
    std::unique_ptr<PrefStore> store = PrefStore::open(dir.path());
    Prefs::install(store.get());
    {
        Engine engine;
        HeadlessBackend backend(engine);
        SceneObject& ads = engine.create_object("ads_obj");
        // No coin-pack panel is built: settling an old answer takes the coins from the ledger, not
        // from a pack list.
        ads.add<PurchaseStore>();
        LogCapture log;
        backend.frames(2);
        EXPECT_TRUE(log.contains("granted before"));
    }
    EXPECT_EQ(Prefs::get_int("total_coins"), 4010);
    // Recognising the answer must also finish it, or it would come back in every run.
    EXPECT_FALSE(Prefs::has(LocalPurchaseService::ledger_key));
    Prefs::install(nullptr);
}

// A grant the disk refused is not a grant: while the saved state holds changes it could not write,
// the service keeps the purchase open (in its ledger), and finishes it once they are on the disk.
TEST(PurchaseKillTest, APurchaseIsNotFinishedWhileTheSavedStateCannotBeWritten) {
    TempDir dir;
    // The limit is 65,536 bytes, so the 100,000-character value below can never be written, while
    // the short ledger entry still fits.
    std::unique_ptr<PrefStore> store = PrefStore::open(dir.path(), {.max_size_bytes = 64 * 1024});
    Prefs::install(store.get());
    LocalPurchaseService& service = LocalPurchaseService::instance();
    service.set_mode(LocalPurchaseService::Mode::approve);
    // There is no PurchaseStore in this test, so it makes the service calls itself, in order: open
    // the session, request, take the answer, finish.
    service.open_session();
    {
        LogCapture log;
        // A value the full disk cannot take: small writes still go through, this one never does.
        Prefs::set_string("big", std::string(100000, 'b'));
        ASSERT_EQ(store->unsaved(), 1u);
        service.request({9, "coin_pack_3", 4000});
        ASSERT_EQ(service.take_answers().size(), 1u);
        // Finishing would normally drop the ledger line. With one change still unsaved the service
        // must keep it, because the grant might be lost with a kill.
        service.finish(9);
        EXPECT_NE(Prefs::get_string(LocalPurchaseService::ledger_key).find("9\t4000"),
                  std::string::npos);
        EXPECT_TRUE(log.contains("request 9 is not finished while its grant is not saved"));
        EXPECT_TRUE(service.take_answers().empty()) << "held, not handed out again in the same run";
        EXPECT_TRUE(Prefs::has(LocalPurchaseService::ledger_key));
    }
    Prefs::remove("big"); // the disk takes writes again
    ASSERT_EQ(store->unsaved(), 0u);
    // Taking answers is also when the held purchase gets finished: nothing is handed out, but the
    // ledger line goes.
    EXPECT_TRUE(service.take_answers().empty());
    EXPECT_FALSE(Prefs::has(LocalPurchaseService::ledger_key));
    Prefs::install(nullptr);
    // Opens the directory anew, so the check is on what reached the disk and not on the values in
    // memory.
    EXPECT_FALSE(PrefStore::open(dir.path())->has(LocalPurchaseService::ledger_key));
}

TEST(PrefTogetherTest, EntriesWrittenTogetherAreAllSaved) {
    TempDir dir;
    {
        std::unique_ptr<PrefStore> store = PrefStore::open(dir.path());
        // One call takes numbers and text together. The scope then closes the store, so the values
        // below are read back from the disk.
        EXPECT_TRUE(store->set_together(
            {{"total_coins", 90}, {"purchase_last_granted", 3}, {"note", std::string("x")}}));
    }
    std::unique_ptr<PrefStore> store = PrefStore::open(dir.path());
    EXPECT_EQ(store->get_int("total_coins"), 90);
    EXPECT_EQ(store->get_int("purchase_last_granted"), 3);
    EXPECT_EQ(store->get_string("note"), "x");
}

} // namespace
} // namespace th::testing
