// The item store: tabs, pack purchases against the balance, the coin-pack panel when coins are
// short, and the pause, back and play of a store opened in a level.
#include "shop_fixture.h"

#include "economy/purchase_meta.h"
#include "economy/store_selection.h"
#include "level/game_manager.h"
#include "level/store_item_controller.h"
#include "menus/saved_keys.h"

namespace th::testing {
namespace {

// Each test calls build() and then open(), since the pointers at the end of the class stay null
// until build() has run. The objects belong to the fixture's engine, so nothing here deletes them.
class ItemStoreTest : public ShopTest {
  protected:
    /// The store with three tabs and one medic-kit pack of 3 for 325, over `from`; in a level
    /// when `level` is set (an object tagged "Player" exists).
    void build(bool level) {
        sounds = &camera();
        if (level) {
            object("Player").set_tag("Player");
            SceneObject& items = object("Items");
            items.set_tag(store_item_controller::tag);
            // Exists only when build() is called with `level` true; a test of the menu's store
            // finds `consumables` null and must not read it.
            consumables = &items.add<store_item_controller>();
        }
        from = &object("From");
        // Created hidden so that the lists, the button and the panels are in place before open()
        // activates the store for the first time.
        panel = &object("ItemStore", false);
        shop = &panel->add<store_selection>();
        // The three lists share one index: entry t of each belongs to tab t, and tabs() reads them
        // that way.
        for (int t = 0; t < 3; ++t) {
            shop->highlight_btn.emplace_back(&object("Highlight" + std::to_string(t), true, panel));
            shop->active_panel.emplace_back(&object("Tab" + std::to_string(t), true, panel));
            shop->highlight_panel.emplace_back(&object("Frame" + std::to_string(t), true, panel));
        }
        button = &object("BuyButton", true, panel);
        auto& meta = button->add<purchase_meta>();
        meta.number_of_items = 3;
        meta.price = 325;
        // The label starts empty. The tab test finds "325" in it, so that text has to come from
        // `price` and not from this set-up.
        meta.text_label = &label("Price", "", button);
        nec = &object("CoinPacks", false);
        nec_log = &nec->add<ShopLog>();
        shop->nec_panel = nec;
        loading = &object("Loading", false);
        loading_log = &loading->add<ShopLog>();
        shop->loading_panel = loading;
        backend.frame();
    }
    /// Opens the store over `from`, as the menu and the HUD do.
    void open(int tab) {
        // The tab number goes in before the panel is activated, and the frame at the end lets the
        // store act on it before a test looks.
        shop->active_panel_no = tab;
        panel->set_active(true);
        shop->set_prev_panel(from);
        from->set_active(false);
        backend.frame();
    }
    // An entry is true only when the button highlight, the panel and the frame of that tab are all
    // active; a tab with one or two of them active reads as false.
    std::vector<bool> tabs() const {
        std::vector<bool> out;
        for (size_t t = 0; t < 3; ++t)
            out.push_back(shop->highlight_btn[t]->active_self() &&
                          shop->active_panel[t]->active_self() &&
                          shop->highlight_panel[t]->active_self());
        return out;
    }

    ShopLog* sounds = nullptr;
    store_item_controller* consumables = nullptr;
    SceneObject* from = nullptr;
    SceneObject* panel = nullptr;
    store_selection* shop = nullptr;
    SceneObject* button = nullptr;
    SceneObject* nec = nullptr;
    ShopLog* nec_log = nullptr;
    SceneObject* loading = nullptr;
    ShopLog* loading_log = nullptr;
};

TEST_F(ItemStoreTest, OpenedOnTabTwoShowsOnlyTabTwoAndTheTabButtonsSwitch) {
    build(false);
    open(2);
    EXPECT_EQ(tabs(), (std::vector<bool>{false, false, true}));
    shop->panel_active_click(0);
    EXPECT_TRUE(shop->active_panel[0]->active_self());
    EXPECT_FALSE(shop->active_panel[2]->active_self());
    EXPECT_EQ(button->get<purchase_meta>()->text_label->text, "325");
    EXPECT_EQ(Time::scale(), 1.0f); // the menu's store never pauses
}

TEST_F(ItemStoreTest, AMedicPackOfThreeForItsPriceWithExactlyThePriceAndOneCoinShort) {
    // The pack costs 325. With 325 coins the balance drops to 0 and the kits go from 2 to 2 + 3 =
    // 5; with 324 both stay as they were.
    const struct {
        int coins;
        bool bought;
    } cases[] = {{325, true}, {324, false}};
    build(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        Prefs::set_int("total_coins", c.coins);
        Prefs::set_int("medic_pack_count", 2);
        open(0);
        // The store is built once for both cases, so the coin-pack panel and its log are reset
        // here; otherwise one case could pass or fail on what the other left behind.
        nec->set_active(false);
        nec_log->heard.clear();
        shop->buy_medic_pack(button);
        if (c.bought) {
            EXPECT_EQ(Prefs::get_int("total_coins"), 0);
            EXPECT_EQ(Prefs::get_int("medic_pack_count"), 5);
            EXPECT_EQ(consumables->medic_pack_count, 5); // the level's counters follow
            EXPECT_FALSE(nec->active_self());
        } else {
            EXPECT_EQ(Prefs::get_int("total_coins"), 324);
            EXPECT_EQ(Prefs::get_int("medic_pack_count"), 2);
            EXPECT_TRUE(nec->active_self());
            EXPECT_TRUE(panel->active_self()); // the store stays under the coin packs
            // The whole list is compared: the coin packs get one message, and it names the store,
            // not `from`, as the panel to return to.
            EXPECT_EQ(nec_log->heard, std::vector<std::string>{"set_prev_panel:ItemStore"});
        }
        EXPECT_EQ(sounds->heard.back(), "Click");
    }
}

TEST_F(ItemStoreTest, ABadBalanceOrAButtonWithoutAPackBuysNothing) {
    build(false);
    open(1);
    // This table has to follow build(), because it copies `button`, which is null before that.
    const struct {
        int coins;
        SceneObject* pressed;
        const char* logged;
    } cases[] = {{-40, button, "out of range"},
                 {2'000'000'000, button, "out of range"},
                 {500, nullptr, "no pack"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        Prefs::set_int("total_coins", c.coins);
        Prefs::set_int("air_strike_count", 1);
        // A new capture for each case, so that the count of 1 covers this purchase alone.
        LogCapture log;
        shop->buy_air_strike_pack(c.pressed);
        EXPECT_EQ(log.count(c.logged), 1);
        EXPECT_EQ(Prefs::get_int("total_coins"), c.coins);
        EXPECT_EQ(Prefs::get_int("air_strike_count"), 1);
        // A refused balance is not treated as being short of coins: even -40, which is below the
        // price, does not open the coin packs.
        EXPECT_FALSE(nec->active_self());
    }
}

TEST_F(ItemStoreTest, InALevelTheStorePausesAndItsBackButtonResumesAndReturns) {
    build(true);
    open(0);
    EXPECT_EQ(Time::scale(), 0.0f);
    shop->back_pressed();
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_TRUE(from->active_self());
    EXPECT_FALSE(panel->active_self());
}

TEST_F(ItemStoreTest, PlayReturnsToARunningLevelAndReloadsOneWhoseDeferredEndCame) {
    build(true);
    GameManager& referee = object("GameManager").add<GameManager>();
    backend.frame();
    open(0);
    shop->play_btn_pressed();
    EXPECT_TRUE(from->active_self());
    EXPECT_TRUE(loading_log->heard.empty());
    EXPECT_EQ(Time::scale(), 1.0f);

    // Set by hand to stand for a level end that came due. Play then leaves `from` hidden and sends
    // the loading panel a request without a scene name.
    referee.game_end_called = true;
    open(0);
    shop->play_btn_pressed();
    EXPECT_FALSE(from->active_self());
    EXPECT_TRUE(loading->active_self());
    // The log was empty after the first play, so this single entry belongs to the second.
    EXPECT_EQ(loading_log->heard, std::vector<std::string>{"start_loading_loaded"});
    EXPECT_EQ(Time::scale(), 1.0f);
}

TEST_F(ItemStoreTest, InTheMenuPlayLoadsTheLevel) {
    build(false);
    open(0);
    shop->play_btn_pressed();
    EXPECT_EQ(loading_log->heard, std::vector<std::string>{"start_loading:1"});
    EXPECT_FALSE(panel->active_self());
}

TEST_F(ItemStoreTest, ArmourIsPaidFromTheBalanceLastRead) {
    build(false);
    // Repeats the price from build() to keep the sum in view: 400 - 325 = 75, and 75 is too little
    // for a second purchase.
    button->get<purchase_meta>()->price = 325;
    // Must be written before open(), since armour is paid from the balance the store has already
    // read.
    Prefs::set_int("total_coins", 400);
    open(2);
    shop->buy_armour_pack(button);
    EXPECT_EQ(Prefs::get_int("total_coins"), 75);
    EXPECT_EQ(Prefs::get_int("armour_selected"), 0);
    EXPECT_EQ(Prefs::get_int("armour_equipped"), 1);
    // The second press shows that the first one also lowered the balance the store holds: with 400
    // still in hand it would buy again.
    shop->buy_armour_pack(button);
    EXPECT_EQ(Prefs::get_int("total_coins"), 75);
    EXPECT_TRUE(nec->active_self());
}

} // namespace
} // namespace th::testing
