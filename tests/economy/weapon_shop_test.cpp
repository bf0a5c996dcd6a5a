// The weapon shop: the selection panel (paging, buying, play), the upgrade rows, the lock, bar
// and pip displays, and the weapon the level carries.
#include "shop_fixture.h"

#include "economy/bar_fill.h"
#include "economy/clip_size_controller.h"
#include "economy/guns.h"
#include "economy/inventory.h"
#include "economy/weapon_loadout.h"
#include "economy/weapon_selection.h"
#include "economy/weapons_upgrade.h"
#include "menus/saved_keys.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/ui/image.h"

namespace th::testing {
namespace {

// The tests of the stat displays and of the carried weapon set up their own objects and never call
// build(), so these pointers are null there.
class WeaponShopTest : public ShopTest {
  protected:
    /// A selection panel of three weapons (cards 1 to 3 after the unused entry 0), the coin-pack
    /// panel as its not-enough panel, an upgrade panel and a loading screen.
    void build() {
        sounds = &camera();
        panel = &object("WeaponSelection", false);
        shop = &panel->add<weapon_selection>();
        // Entry 0 is a hidden placeholder that makes the index equal the weapon number; the blip
        // list gets an empty entry for the same reason.
        shop->guns.emplace_back(&object("Weapon0", false, panel));
        shop->guns_activated_blip.emplace_back();
        for (int n = 1; n <= 3; ++n) {
            SceneObject& card = object("Weapon" + std::to_string(n), true, panel);
            shop->guns.emplace_back(&card);
            shop->guns_activated_blip.emplace_back(
                &object("Blip" + std::to_string(n), true, panel));
            // Prices are 100, 200 and 300. The label is a child of its card, so a test reaches the
            // card to buy through price[n]->object().parent().
            price[n] = &label("Price", std::to_string(100 * n), &card);
        }
        nec = &object("CoinPacks", false);
        nec_log = &nec->add<ShopLog>();
        shop->not_enough_coinobj = nec;
        loading = &object("Loading", false);
        loading_log = &loading->add<ShopLog>();
        shop->loading_panel = loading;
        upgrade = &object("WeaponUpgrade", false);
        shop->upgrade_panel = upgrade;
        // Activated last, when the lists and the linked panels are filled in, so that the
        // selection never starts on a half-built set.
        panel->set_active(true);
        backend.frame();
    }
    // Returns the index of the active card, or -1 when none is active. Index 0 is scanned too, so
    // a placeholder shown by mistake comes back as 0. Two active cards fail the test, but the scan
    // goes on and returns the later one.
    int shown() const {
        int n = -1;
        for (size_t i = 0; i < shop->guns.size(); ++i)
            if (shop->guns[i]->active_self()) {
                EXPECT_EQ(n, -1) << "two cards show";
                n = static_cast<int>(i);
            }
        return n;
    }

    ShopLog* sounds = nullptr;
    SceneObject* panel = nullptr;
    weapon_selection* shop = nullptr;
    TextLabel* price[4] = {};
    SceneObject* nec = nullptr;
    ShopLog* nec_log = nullptr;
    SceneObject* loading = nullptr;
    ShopLog* loading_log = nullptr;
    SceneObject* upgrade = nullptr;
};

TEST_F(WeaponShopTest, AFreshInstallationOwnsWeaponOneAndShowsEachStatAtItsFirstLevel) {
    SceneObject& card = object("Card", false);
    auto& lock = card.add<guns>();
    lock.this_weapon_no = 1;
    lock.locked_obj = &object("Locked", true, &card);
    lock.unlocked_obj = &object("Owned", false, &card);
    SceneObject& card2 = object("Card2", false);
    // Weapon 2 gets no lock or owned object, as the test looks only at the flag stored for it.
    auto& second = card2.add<guns>();
    second.this_weapon_no = 2;
    SceneObject& row = object("Row", false);
    auto& bar = row.add<bar_fill>();
    bar.inventory_name = "damage";
    Image& fill = object("Fill").add<Image>();
    bar.bar_image = &fill;
    SceneObject& stat_row = object("Stat", false);
    auto& stat = stat_row.add<inventory>();
    stat.inventory_name = "zoom";
    stat.upgrade_prices = {0, 0, 40, 120};
    Image& stat_fill = object("StatFill").add<Image>();
    stat.bar_image = &stat_fill;
    stat.upgrade_price_text = &label("Price", "");
    // The objects were created hidden and are activated only here, after their fields are set.
    for (SceneObject* o : {&card, &card2, &row, &stat_row})
        o->set_active(true);
    backend.frame();
    EXPECT_EQ(Prefs::get_int("weapons_unlocked_1"), 1);
    // The default of -1 tells a stored 0 from a missing key: the lock has to write the 0 itself.
    EXPECT_EQ(Prefs::get_int("weapons_unlocked_2", -1), 0);
    EXPECT_TRUE(lock.unlocked_obj->active_self());
    EXPECT_FALSE(lock.locked_obj->active_self());
    // The order of these three checks matters: reading ist_weapon_no() stores the default choice
    // of 1, so the key must be looked for before that call.
    EXPECT_FALSE(Prefs::has("weapon_sel_1"));
    EXPECT_EQ(game_data::Instance()->ist_weapon_no(), 1);
    EXPECT_EQ(Prefs::get_int("weapon_sel_1"), 1);
    // Level 1 fills one fifth of the bar, 0.2; level 5 fills it completely, as the upgrade row
    // test shows.
    EXPECT_FLOAT_EQ(fill.fill_amount(), 0.2f);
    EXPECT_FLOAT_EQ(stat_fill.fill_amount(), 0.2f);
    EXPECT_EQ(Prefs::get_int("weapon_1_zoom"), 1);
    // The price shown is that of the next level: at level 1 it is upgrade_prices[2], which is 40.
    EXPECT_EQ(stat.upgrade_price_text->text, "40");
}

TEST_F(WeaponShopTest, BuyingWithExactlyThePriceOwnsTheWeaponAndTooFewCoinsOpenTheCoinPacks) {
    // Weapon 2 costs 200: 200 coins leave 0, 199 are one short and stay untouched, and 5000 leave
    // 4800. The last case also shows that buying works again after a refusal.
    const struct {
        int coins;
        bool bought;
    } cases[] = {{200, true}, {199, false}, {5000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        // Removed rather than set to 0, so that the has() check after a refusal proves nothing was
        // written.
        Prefs::store().remove("weapons_unlocked_2");
        Prefs::set_int("weapon_sel_1", 1);
        Prefs::set_int("total_coins", c.coins);
        // Built once, inside the loop, so that the first case's saved values are in place before
        // the panel is first shown. A non-null `shop` marks it as built.
        if (!shop) build();
        // A refused purchase hides this panel and opens the coin packs, so both are put back
        // before each case.
        panel->set_active(true);
        nec->set_active(false);
        nec_log->heard.clear();
        shop->next_weapon_btn_click(2);
        shop->buy_weapon(price[2]->object().parent());
        if (c.bought) {
            EXPECT_EQ(Prefs::get_int("total_coins"), c.coins - 200);
            EXPECT_EQ(Prefs::get_int("weapons_unlocked_2"), 1);
            // Buying also makes the weapon the chosen one.
            EXPECT_EQ(Prefs::get_int("weapon_sel_1"), 2);
            EXPECT_EQ(shown(), 2);
            EXPECT_FALSE(nec->active_self());
        } else {
            EXPECT_EQ(Prefs::get_int("total_coins"), c.coins);
            EXPECT_FALSE(Prefs::has("weapons_unlocked_2"));
            EXPECT_EQ(Prefs::get_int("weapon_sel_1"), 1);
            EXPECT_TRUE(nec->active_self());
            EXPECT_EQ(nec_log->heard, std::vector<std::string>{"set_prev_panel:WeaponSelection"});
            // Unlike the item store, the weapon panel does not stay under the coin packs; it is
            // named to them as the panel to return to.
            EXPECT_FALSE(panel->active_self());
        }
        EXPECT_EQ(sounds->heard.back(), "Click");
    }
}

TEST_F(WeaponShopTest, APriceThatIsNoNumberOrABalanceOutOfRangeBuysNothing) {
    // The first five prices fail as numbers while the balance is good: letters, empty text, a
    // sign, trailing text, and a value too large for a 32-bit int. The last two have a valid price
    // of 100, so the balance alone stops them.
    const struct {
        const char* price;
        int coins;
        const char* logged;
    } cases[] = {
        {"abc", 500, "is not a whole number"},         {"", 500, "is not a whole number"},
        {"-5", 500, "is not a whole number"},          {"12x", 500, "is not a whole number"},
        {"99999999999", 500, "is not a whole number"}, {"100", -1, "out of range"},
        {"100", 2'000'000'000, "out of range"}};
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        Prefs::set_int("total_coins", c.coins);
        Prefs::store().remove("weapons_unlocked_1");
        price[1]->text = c.price;
        shop->next_weapon_btn_click(1);
        LogCapture log;
        shop->buy_weapon(price[1]->object().parent());
        // Counted rather than merely found: one refused purchase logs its reason once.
        EXPECT_EQ(log.count(c.logged), 1);
        EXPECT_EQ(Prefs::get_int("total_coins"), c.coins);
        EXPECT_FALSE(Prefs::has("weapons_unlocked_1"));
        EXPECT_FALSE(nec->active_self());
    }
}

TEST_F(WeaponShopTest, PagingWrapsBothWaysAndANumberBeyondTheLastShowsWeaponOne) {
    build();
    // The list has four entries, but the placeholder at 0 is not counted.
    EXPECT_EQ(shop->total_weapons, 3);
    EXPECT_EQ(shown(), 1);
    // Starting from 1, "prev" wraps to 3 and "next" wraps back to 1. With three weapons, jump4 is
    // beyond the last and jump0 names the placeholder, so both show weapon 1, while jump3 is still
    // in range.
    const struct {
        const char* step;
        int then;
    } steps[] = {{"prev", 3},  {"next", 1}, {"next", 2}, {"jump4", 1},
                 {"jump3", 3}, {"next", 1}, {"jump0", 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // A jump step carries its target as its last character, so a target can only be a single
        // digit.
        const std::string step = s.step;
        if (step == "prev")
            shop->prev_weapon_btn_click();
        else if (step == "next")
            shop->next_weapon_btn_click();
        else
            shop->next_weapon_btn_click(step.back() - '0');
        EXPECT_EQ(shown(), s.then);
        EXPECT_EQ(shop->current_weapon, s.then);
        EXPECT_TRUE(shop->guns_activated_blip[static_cast<size_t>(s.then)]->active_self());
    }
    // Paging never changes the choice.
    EXPECT_EQ(Prefs::get_int("weapon_sel_1"), 1);
}

TEST_F(WeaponShopTest, PlayOnAWeaponNotOwnedStillStoresTheChoiceButTheLevelCarriesWeaponOne) {
    // Levels are saved for damage and clip size only; with no zoom key, the read of a missing
    // level is covered as well.
    Prefs::set_int("weapon_3_damage", 4);
    Prefs::set_int("weapon_3_clipsize", 2);
    build();
    shop->next_weapon_btn_click(3);
    // Play stores the weapon on show, here 3, without asking whether it is owned.
    shop->next_pressed();
    EXPECT_EQ(Prefs::get_int("weapon_sel_1"), 3);
    EXPECT_EQ(game_data::Instance()->ist_weapon_no(), 3);
    EXPECT_EQ(game_data::Instance()->ist_damage, 4);
    EXPECT_EQ(game_data::Instance()->ist_clip_size, 2);
    EXPECT_EQ(game_data::Instance()->zoom, 0); // never created: read as 0
    EXPECT_TRUE(loading->active_self());
    EXPECT_EQ(loading_log->heard, std::vector<std::string>{"start_loading:1"});
    EXPECT_FALSE(panel->active_self());

    LogCapture log;
    // Ownership counts here: the stored choice is 3, but carried() answers 1 and logs the reason.
    EXPECT_EQ(WeaponLoadout::carried(3).weapon, 1);
    EXPECT_TRUE(log.contains("not owned"));
}

TEST_F(WeaponShopTest, TheCarriedWeaponFiresWithItsUpgradedDamageMagazineAndZoom) {
    // In the first case damage level 3 gives 40 * 1.4 = 56, clip level 2 gives 20 + 4 = 24 rounds,
    // and zoom level 2 narrows the view to 30 / 1.25 = 24. The second case saves the same levels
    // for weapon 2, but weapon 1 is carried, so none of them applies and the base values stay.
    const struct {
        int chosen;
        bool owned;
        int damage, clip, zoom;
        int carried;
        float fired_damage;
        int magazine;
        float zoom_view;
    } cases[] = {
        {2, true, 3, 2, 2, 2, 40.0f * 1.4f, 20 + 4, 30.0f / 1.25f},
        {2, false, 3, 2, 2, 1, 34.0f, 12, 30.0f}, // weapon 1 never upgraded
        {9, true, 1, 1, 1, 1, 34.0f, 12, 30.0f},  // beyond the shop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        Prefs::store().remove("weapon_1_damage");
        Prefs::set_int("weapon_sel_1", c.chosen);
        Prefs::set_int("weapons_unlocked_2", c.owned ? 1 : 0);
        Prefs::set_int("weapon_2_damage", c.damage);
        Prefs::set_int("weapon_2_clipsize", c.clip);
        Prefs::set_int("weapon_2_zoom", c.zoom);
        // The choice of 9 lies beyond the 5 passed here, so weapon 1 is carried.
        const WeaponLoadout carried = WeaponLoadout::carried(5);
        EXPECT_EQ(carried.weapon, c.carried);
        WeaponBehavior& w = object("Gun" + std::to_string(c.chosen)).add<WeaponBehavior>();
        // apply() works from the values already on the weapon, so the base figures go in first: 40
        // damage and 20 rounds for weapon 2, 34 and 12 for weapon 1.
        w.damage = c.carried == 2 ? 40.0f : 34.0f;
        w.bulletsPerClip = c.carried == 2 ? 20 : 12;
        w.zoomFieldOfView = 30.0f;
        carried.apply(w);
        EXPECT_FLOAT_EQ(w.damage, c.fired_damage);
        EXPECT_EQ(w.bulletsPerClip, c.magazine);
        EXPECT_FLOAT_EQ(w.zoomFieldOfView, c.zoom_view);
        // The shared game data has to follow the weapon carried, which in the last two cases is
        // not the one chosen.
        EXPECT_EQ(game_data::Instance()->ist_clip_size, carried.clipsize);
    }
}

class UpgradeRowTest : public ShopTest {
  protected:
    // Builds one damage row for weapon 2. The level is saved before the row is activated, so that
    // the row shows it from the start; a test that needs coins sets them before calling this.
    inventory& row(int level, int final_value) {
        Prefs::set_int("weapon_2_damage", level);
        SceneObject& o = object("Stat_damage", false);
        auto& stat = o.add<inventory>();
        stat.inventory_name = "damage";
        stat.weapon_number = 2;
        stat.final_value = final_value;
        // Entry n is the price of reaching level n. Level 1 is the start, so entries 0 and 1 are
        // never charged.
        stat.upgrade_prices = {0, 0, 60, 200, 400, 700};
        stat.upgrade_price_text = &label("Price", "", &o);
        stat.upgrade_btn = &object("UpgradeButton", true, &o);
        stat.bar_image = &object("Bar", true, &o).add<Image>();
        short_of = &object("CoinPacks", false);
        stat.not_enough_coinobj = short_of;
        o.set_active(true);
        backend.frame();
        return stat;
    }
    SceneObject* short_of = nullptr;
};

// Going from 4 to 5 costs upgrade_prices[5] = 700, the whole balance. Level 5 equals
// `final_value`, so no further price is shown and the bar is full.
TEST_F(UpgradeRowTest, OneBelowTheHighestLevelOneUpgradeShowsUpgradedAndHidesTheButton) {
    Prefs::set_int("total_coins", 700);
    inventory& stat = row(4, 5);
    EXPECT_EQ(stat.upgrade_price_text->text, "700");
    stat.upgrade_pressed();
    EXPECT_EQ(Prefs::get_int("weapon_2_damage"), 5);
    EXPECT_EQ(Prefs::get_int("total_coins"), 0);
    EXPECT_EQ(stat.upgrade_price_text->text, "UPGRADED");
    EXPECT_FALSE(stat.upgrade_btn->active_self());
    EXPECT_FLOAT_EQ(stat.bar_image->fill_amount(), 1.0f);
}

// Level 2 costs 60, so 59 coins are one short.
TEST_F(UpgradeRowTest, TooFewCoinsShowTheNotEnoughPanelAndChangeNothing) {
    Prefs::set_int("total_coins", 59);
    inventory& stat = row(1, 5);
    stat.upgrade_pressed();
    EXPECT_EQ(Prefs::get_int("weapon_2_damage"), 1);
    EXPECT_EQ(Prefs::get_int("total_coins"), 59);
    EXPECT_TRUE(short_of->active_self());
}

TEST_F(ShopTest, TheUpgradePanelShowsTheHandedOverWeaponAndFallsBackToOneBeyondItsPages) {
    SceneObject& panel = object("WeaponUpgrade", false);
    auto& upgrades = panel.add<weapons_upgrade>();
    for (int n = 0; n <= 3; ++n)
        upgrades.guns.emplace_back(&object("Weapon" + std::to_string(n), false, &panel));
    for (const auto& [handed, shown] :
         std::vector<std::pair<int, int>>{{2, 2}, {3, 3}, {4, 1}, {17, 1}}) {
        SCOPED_TRACE(handed);
        GameManager::weapon_upgrade_no = handed;
        // Hidden and shown again so that the panel takes up the new number as it becomes active;
        // left active, it would get no such signal on the later passes.
        panel.set_active(false);
        panel.set_active(true);
        backend.frame();
        // Starts at 0 to check that the placeholder stays hidden too, also when 4 or 17 falls back
        // to weapon 1.
        for (int n = 0; n <= 3; ++n)
            EXPECT_EQ(upgrades.guns[static_cast<size_t>(n)]->active_self(), n == shown);
        EXPECT_EQ(upgrades.current_weapon, shown);
    }
}

TEST_F(ShopTest, ClipPipsShowUpToTheLevelAndTheButtonUntilTheHighest) {
    // Level n lights n + 1 pips, so levels 1 to 3 light 2, 3 and 4 of the five. Level 3 is the
    // highest, since upgrade_prices ends at entry 3.
    for (const auto& [level, pips, button] :
         std::vector<std::tuple<int, int, bool>>{{1, 2, true}, {2, 3, true}, {3, 4, false}}) {
        SCOPED_TRACE(level);
        Prefs::set_int("weapon_1_clipsize", level);
        SceneObject& o = object("Clip", false);
        auto& clip = o.add<clip_size_controller>();
        for (int i = 0; i < 5; ++i)
            clip.blips.emplace_back(&object("Pip", true, &o));
        clip.upgrade_prices = {0, 0, 50, 150};
        // The button starts hidden and the label reads "x", the opposite of what is expected, so
        // the controller has to show the one and rewrite the other.
        clip.upgrade_btn = &object("Button", false, &o);
        clip.upgrade_price_text = &label("Price", "x", &o);
        o.set_active(true);
        backend.frame();
        int on = 0;
        for (const auto& b : clip.blips)
            on += b->active_self();
        EXPECT_EQ(on, pips);
        EXPECT_EQ(clip.upgrade_btn->active_self(), button);
        // The price is looked up only while the button is expected: at level 3 the index would be
        // 4, past the end of the four prices.
        EXPECT_EQ(clip.upgrade_price_text->text,
                  button ? std::to_string(clip.upgrade_prices[level + 1]) : "");
    }
}

} // namespace
} // namespace th::testing
