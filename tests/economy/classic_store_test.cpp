// The two classic stores drawn in immediate mode: their first keys, the pause of the first frame
// drawn, packs bought with exactly the price and one coin short (the not-enough picture until
// OK), the armour, and the ways out (back, and play outside a running level).
#include "shop_fixture.h"

#include "economy/store.h"
#include "economy/store1.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace th::testing {
namespace {

// Builds one classic store at a time on an object called GameManager, with a ShopLog beside it and
// another on the camera. The two logs keep the store's messages to its own object (refresh_values,
// start_play) apart from the sounds it asks for. Both pointers stay null until make() has run, and
// the paths given to at(), text() and tap() are relative to GameManager.
class ClassicStoreTest : public ShopTest {
  protected:
    /// The store `S` on an object that also hears what the store sends it.
    template <class S> S& make(bool in_level) {
        sounds = &camera();
        // Created inactive so that the log and is_game_play are in place before the store starts;
        // activating it and drawing one frame then runs its start-up.
        SceneObject& o = object("GameManager", false);
        heard = &o.add<ShopLog>();
        S& s = o.add<S>();
        s.is_game_play = in_level;
        o.set_active(true);
        backend.frame();
        return s;
    }
    // Null means the element has never been drawn. Once drawn, an element stays in the tree and
    // merely goes inactive, so checks made after a store has been open must allow for both.
    SceneObject* at(const std::string& path) const {
        return engine.find_path("GameManager/" + path);
    }
    std::string text(const std::string& path) const {
        SceneObject* o = at(path);
        return o ? o->child("Text")->get<TextLabel>()->text : "<none>";
    }
    /// Taps the element at `path` as a finger would: it must be the top-most thing there.
    void tap(const std::string& path) {
        SceneObject* o = at(path);
        ASSERT_TRUE(o && o->active_in_hierarchy()) << path;
        const glm::vec2 centre = o->get<UiRect>()->screen_rect().centre();
        // The layout is computed afresh for the hit test, so a picture raised by the previous
        // frame counts as covering the button. A failed ASSERT leaves tap() but not the test that
        // called it.
        ASSERT_EQ(UiLayout::hit(UiLayout::lay_out(), centre), o) << path << " is covered";
        ASSERT_TRUE(o->get<Button>()->click()) << path;
        // This frame lets the store act on the click. Tests that read labels or pictures changed
        // by it draw one more frame first.
        backend.frame();
    }
    ShopLog* sounds = nullptr;
    ShopLog* heard = nullptr;
};

TEST_F(ClassicStoreTest, EachStoreWritesItsFirstKeysWhenAbsentAndOpensClosed) {
    const std::vector<std::pair<std::string, int>> store_keys = {
        {"total_coins", 0},      {"air_strike_count", 4}, {"medic_pack_count", 2},
        {"armour_selected", -1}, {"armour_equipped", 0},  {"rate_us_pressed", 0}};
    const std::vector<std::pair<std::string, int>> store1_keys = {{"total_coins", 0},
                                                                  {"air_strike_count", 1},
                                                                  {"medic_pack_count", 1},
                                                                  {"armour_selected", -1},
                                                                  {"armour_equipped", 0}};
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        // The second store needs empty prefs, or it would find the keys the first one wrote and
        // its own defaults (1 air strike, not 4) would go untested.
        store = PrefStore::in_memory();
        Prefs::install(store.get());
        Prefs::set_int("medic_pack_count", 9); // present keys are kept
        ClassicStore& s = which == 0 ? static_cast<ClassicStore&>(make<th::store>(true))
                                     : static_cast<ClassicStore&>(make<th::store1>(true));
        // The fallback 12345 tells a key that was never written from one written as 0. The planted
        // 9 differs from both stores' defaults, 2 and 1, so an overwrite would show.
        for (const auto& [key, value] : which == 0 ? store_keys : store1_keys)
            EXPECT_EQ(Prefs::get_int(key, 12345), key == "medic_pack_count" ? 9 : value) << key;
        EXPECT_EQ(Prefs::has("rate_us_pressed"), which == 0);
        EXPECT_FALSE(s.is_store_selected);
        EXPECT_EQ(at(which == 0 ? "store/Background" : "store1/Background"), nullptr)
            << "nothing is drawn closed";
        EXPECT_EQ(Time::scale(), 1.0f);
        // The next pass makes both objects again under the same names, and at() must then find the
        // new ones.
        engine.destroy(*engine.find_path("GameManager"));
        engine.destroy(*engine.find_path("Main Camera"));
        backend.frame();
    }
}

// Pack names count from 1 and the price list from 0, so MedicPack2 costs medi_prices[1], 325. With
// 325 coins the purchase leaves 0 and the medic count goes from 2 to 2 + 3 = 5; with 324 nothing
// may change but the picture.
TEST_F(ClassicStoreTest, APackForExactlyItsPriceAndOneCoinShortInALevel) {
    Prefs::set_int("total_coins", 325);
    Prefs::set_int("medic_pack_count", 2);
    th::store& s = make<th::store>(true);
    EXPECT_EQ(s.medi_prices, (std::vector<int>{250, 325, 400}));
    s.open_store();
    backend.frame();
    EXPECT_EQ(Time::scale(), 0.0f) << "the first frame drawn pauses the level";
    EXPECT_EQ(text("store/Coins"), "325");
    EXPECT_EQ(text("store/MedicPack2Size"), "+3");
    EXPECT_EQ(text("store/MedicPack2Price"), "325");
    EXPECT_EQ(at("store/PlayButton"), nullptr) << "no play button in a running level";
    tap("store/MedicPack2BuyButton");
    EXPECT_EQ(Prefs::get_int("total_coins"), 0);
    EXPECT_EQ(Prefs::get_int("medic_pack_count"), 5);
    EXPECT_EQ(heard->count("refresh_values"), 1);
    EXPECT_EQ(sounds->count("play_buy_sound"), 1);
    backend.frame();
    EXPECT_EQ(text("store/Coins"), "0");
    EXPECT_EQ(text("store/MedicCount"), "5");

    Prefs::set_int("total_coins", 324);
    tap("store/MedicPack2BuyButton");
    EXPECT_TRUE(s.show_not_enough_propmt);
    EXPECT_EQ(Prefs::get_int("total_coins"), 324);
    EXPECT_EQ(Prefs::get_int("medic_pack_count"), 5);
    // Still 1 from the first purchase: a refused one must not tell the level to refresh.
    EXPECT_EQ(heard->count("refresh_values"), 1);
    EXPECT_TRUE(at("store/NotEnoughPicture")->active_in_hierarchy());
    // The picture covers the store: its buttons cannot be reached until OK.
    for (const char* covered : {"store/MedicPack2BuyButton", "store/BackButton"}) {
        // Uses the hit test directly because tap() would fail on a covered button. Shade or
        // picture may be on top, depending on where the button's centre lies.
        const glm::vec2 centre = at(covered)->get<UiRect>()->screen_rect().centre();
        SceneObject* top = UiLayout::hit(UiLayout::lay_out(), centre);
        EXPECT_TRUE(top == at("store/NotEnoughShade") || top == at("store/NotEnoughPicture"))
            << covered;
    }
    tap("store/OkButton");
    EXPECT_FALSE(s.show_not_enough_propmt);
    backend.frame();
    EXPECT_FALSE(at("store/NotEnoughPicture")->active_in_hierarchy());
    EXPECT_EQ(Time::scale(), 0.0f) << "still paused";

    tap("store/BackButton");
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_FALSE(s.is_store_selected);
    backend.frame();
    EXPECT_FALSE(at("store")->active_in_hierarchy()) << "closed, nothing is drawn";
    EXPECT_EQ(heard->count("start_play"), 0);
}

TEST_F(ClassicStoreTest, ArmourIsBoughtOnceAndTheCachedCountsAreWhatAPackAddsTo) {
    Prefs::set_int("total_coins", 400);
    th::store& s = make<th::store>(true);
    EXPECT_EQ(s.armour_type_euiped, -1);
    s.open_store();
    backend.frame();
    tap("store/ArmourBuyButton");
    // The armour costs 325, so 400 coins leave 75. The selection moves from -1, none, to index 0.
    EXPECT_EQ(Prefs::get_int("total_coins"), 75);
    EXPECT_EQ(Prefs::get_int("armour_selected"), 0);
    EXPECT_EQ(Prefs::get_int("armour_equipped"), 1);
    EXPECT_EQ(s.armour_type_euiped, 0);
    EXPECT_EQ(sounds->count("play_equip_sound"), 1);
    backend.frame();
    EXPECT_FALSE(at("store/ArmourBuyButton") && at("store/ArmourBuyButton")->active_in_hierarchy())
        << "armour already on is not sold again";
    EXPECT_TRUE(at("store/ArmourEquipped")->active_in_hierarchy());

    // The level says how many it holds now; a pack adds to that.
    Prefs::set_int("total_coins", 250);
    // The second number is the air strikes held. The pack adds 1 to that 1 and saves 2; adding to
    // the saved first-run count of 4 would have given 5.
    s.set_count_ingame(7, 1);
    tap("store/AirStrikePack1BuyButton");
    EXPECT_EQ(Prefs::get_int("air_strike_count"), 2);
    EXPECT_EQ(Prefs::get_int("total_coins"), 0);
}

TEST_F(ClassicStoreTest, OutsideARunningLevelPlayClosesAndAsksItsObjectToStartPlay) {
    Prefs::set_int("total_coins", 1000);
    th::store1& s = make<th::store1>(true);
    s.open_store();
    backend.frame();
    EXPECT_EQ(at("store1/PlayButton"), nullptr);
    // The store is already open when the level ends, so the play button has to appear on the next
    // frame without reopening.
    s.make_game_play_false();
    backend.frame();
    EXPECT_EQ(text("store1/MedicPack3Price"), "1000");
    EXPECT_EQ(at("store1/Armour"), nullptr) << "the second store sells no armour";
    tap("store1/MedicPack3BuyButton");
    EXPECT_EQ(Prefs::get_int("total_coins"), 0);
    EXPECT_EQ(heard->count("refresh_values"), 0) << "only a running level is told";
    tap("store1/PlayButton");
    EXPECT_EQ(heard->count("start_play"), 1);
    // Play must undo the pause made by the first drawn frame, as the back button does.
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_FALSE(s.is_store_selected);
}

TEST_F(ClassicStoreTest, ABadBalanceOrAPackThatIsNotThereBuysNothing) {
    th::store& s = make<th::store>(true);
    s.open_store();
    backend.frame();
    LogCapture log;
    Prefs::set_int("total_coins", -5);
    tap("store/MedicPack1BuyButton");
    EXPECT_EQ(Prefs::get_int("total_coins"), -5);
    // A negative balance is refused as invalid, with a log line, and not treated as a player short
    // of coins, so the picture stays down.
    EXPECT_FALSE(s.show_not_enough_propmt);
    EXPECT_EQ(log.count("out of range"), 1);
    // A designer list of two packs draws two.
    s.medi_pack_deal = {1, 3};
    // Sizes and prices pair up by index, so both lists are shortened together. The third row was
    // drawn by the earlier frames, which is why the check accepts it as absent or inactive.
    s.medi_prices = {10, 20};
    backend.frame();
    EXPECT_FALSE(at("store/MedicPack3BuyButton") &&
                 at("store/MedicPack3BuyButton")->active_in_hierarchy());
}

} // namespace
} // namespace th::testing
