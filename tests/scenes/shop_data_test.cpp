// The shop tables' classic stores: the shipped packs, and a malformed [[classic_store]] refused
// with its file, line and field.
#include "scenes/shop_data.h"

#include "platform/pref_test_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace th {
namespace {

// Copies the whole file through its stream buffer. A file that cannot be opened gives an empty
// string and no error, so a caller that searches the text must check that its marker was found.
std::string shipped_text() {
    std::ifstream in(shop_data_file());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The shipped tables with their classic stores replaced by `classic`, written in `dir`.
std::filesystem::path with_classic(const testing::TempDir& dir, const std::string& classic) {
    std::string text = shipped_text();
    const size_t from = text.find("[[classic_store]]");
    const size_t to = text.find("# The gift crate");
    // Cuts from the first classic store's header up to the crate comment, which must stay below
    // the stores in the shipped file because `to - from` is unsigned. If either marker is missing
    // nothing is cut, and `classic` is added to the shipped stores instead of taking their place.
    if (from != std::string::npos && to != std::string::npos) text.erase(from, to - from);
    const std::filesystem::path p = dir.path() / "shop.toml";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is handed to the loader. Opening it also empties the file left by the previous case,
    // since all cases in a test share one name.
    std::ofstream(p) << text << "\n" << classic;
    return p;
}

TEST(ShopDataTest, TheShippedClassicStoresHoldTheirPacks) {
    std::string error;
    const std::optional<ShopData> data = load_shop_data(shop_data_file(), error);
    ASSERT_TRUE(data) << error;
    const ClassicStoreTable* first = data->classic_store("store");
    const ClassicStoreTable* second = data->classic_store("store1");
    // Both pointers are checked before they are read; an unknown name such as "store2" gives a
    // null pointer, not an error.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->medic_packs, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(first->medic_prices, (std::vector<int>{250, 325, 400}));
    EXPECT_EQ(first->air_strike_prices, (std::vector<int>{250, 325, 400}));
    EXPECT_EQ(first->armour_price, 325);
    EXPECT_EQ(second->medic_prices, (std::vector<int>{500, 800, 1000}));
    EXPECT_EQ(second->air_strike_packs, (std::vector<int>{1, 3, 5}));
    // An armour price may be left out of a store; the good tables in the next test omit it too and
    // still load.
    EXPECT_FALSE(second->armour_price);
    EXPECT_EQ(data->classic_store("store2"), nullptr);
}

TEST(ShopDataTest, AMalformedClassicStoreIsRefusedWithItsLineAndField) {
    // A complete store body without its header and name. Cases put those in front and a faulty
    // field behind, so the extra line still belongs to the same table.
    const std::string good =
        "medic_packs = [1, 3, 5]\nmedic_prices = [1, 2, 3]\nair_strike_packs = [1, 3, 5]\n"
        "air_strike_prices = [1, 2, 3]\n";
    // Pack sizes start at 1 and prices at 0, so a pack of 0 is refused while a price of 0 is in
    // range. Three cases stop at the faulty list and leave the later fields out; the error must
    // still name the list. The first case has no store at all, which is accepted.
    const struct {
        std::string classic;
        std::string expect; // empty: read
    } cases[] = {
        {"", ""},
        {"[[classic_store]]\nname = \"store\"\n" + good, ""},
        {"[[classic_store]]\nname = \"store\"\nmedic_packs = [1, 3]\n",
         "classic_store.medic_packs: must list three"},
        {"[[classic_store]]\nname = \"store\"\n" + good + "armour_price = -1\n",
         "classic_store.armour_price: must be from 0"},
        {"[[classic_store]]\nname = \"store\"\nmedic_packs = [0, 3, 5]\n",
         "classic_store.medic_packs: each must be a whole number from 1"},
        {"[[classic_store]]\nname = \"store\"\nmedic_packs = [1, 3, 5]\nmedic_prices = [1, \"2\", "
         "3]\n",
         "classic_store.medic_prices: each must be a whole number from 0"},
        {"[[classic_store]]\nname = \"store\"\n" + good + "colour = 3\n",
         "classic_store.colour: unknown field"},
        {"[[classic_store]]\nname = \"store\"\n" + good + "[[classic_store]]\nname = \"store\"\n" +
             good,
         "classic_store.name: \"store\" is listed twice"},
        {"[[classic_store]]\n" + good, "classic_store.name: missing"},
    };
    const testing::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classic);
        const std::filesystem::path file = with_classic(dir, c.classic);
        std::string error;
        const std::optional<ShopData> data = load_shop_data(file, error);
        if (c.expect.empty()) {
            EXPECT_TRUE(data) << error;
        } else {
            EXPECT_FALSE(data);
            EXPECT_NE(error.find(c.expect), std::string::npos) << error;
            // `rfind` with position 0 can match only at the start, so this checks that the error
            // begins with the path and a colon. The line number after it is compared in the
            // finite-number test below.
            EXPECT_EQ(error.rfind(file.string() + ":", 0), 0u) << error;
        }
    }
}

TEST(ShopDataTest, AWeaponsKickIsReadAndAWeaponWithoutOneDoesNotKick) {
    // The first weapon's kick line in the shipped tables, replaced by `line`.
    const std::string shipped = shipped_text();
    // The leading newline ties the match to the start of a line, so a commented or longer field
    // name is not taken. `at` is the index of that newline, not of the field.
    const size_t at = shipped.find("\nrecoil_degrees = ");
    ASSERT_NE(at, std::string::npos);
    const size_t end = shipped.find('\n', at + 1);
    // The bounds are 0 to 20 degrees, with 0 itself accepted. The empty line stands for a weapon
    // without the field, which must load with a kick of 0.
    const struct {
        std::string line;
        float first;        // the first weapon's kick, when read
        std::string expect; // empty: read
    } cases[] = {
        {"recoil_degrees = 1.2", 1.2f, ""},
        {"recoil_degrees = 0", 0.0f, ""},
        {"", 0.0f, ""},
        {"recoil_degrees = -0.5", 0.0f, "weapon.recoil_degrees: must be from 0 to 20"},
        {"recoil_degrees = 25", 0.0f, "weapon.recoil_degrees: must be from 0 to 20"},
        {"recoil_degrees = \"up\"", 0.0f, "weapon.recoil_degrees: must be a number"},
    };
    const testing::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = shipped;
        // Replaces only what lies between the two newlines. With `at` 0 and the line
        // "recoil_degrees = 2", `end` is 19 and 18 characters go. Both newlines stay, so an empty
        // `line` leaves a blank line and the fields around it do not run together.
        text.replace(at + 1, end - at - 1, c.line);
        const std::filesystem::path file = dir.path() / "shop.toml";
        std::ofstream(file) << text;
        std::string error;
        const std::optional<ShopData> data = load_shop_data(file, error);
        if (!c.expect.empty()) {
            EXPECT_FALSE(data);
            EXPECT_NE(error.find(c.expect), std::string::npos) << error;
            // A refused file gives no data, so the weapon checks below must not run for it.
            continue;
        }
        ASSERT_TRUE(data) << error;
        EXPECT_FLOAT_EQ(data->weapons[0].stats.recoilDegrees, c.first);
        // Relies on the second shipped weapon having a kick above 0. It shows that the edit
        // reached the first weapon only and that a missing kick is not carried over to the next
        // one.
        EXPECT_GT(data->weapons[1].stats.recoilDegrees, 0.0f) << "the others keep theirs";
    }
}

TEST(ShopDataTest, ANumberThatIsNotFiniteIsRefusedInEveryDecimalFieldWithItsLine) {
    // A NaN passes every range check, so "damage = nan" would make the first level unwinnable.
    const std::string shipped = shipped_text();
    const testing::TempDir dir;
    for (const char* field : {"fire_rate", "reload_time", "damage", "range", "spread_degrees",
                              "recoil_degrees", "zoom_field_of_view", "time"}) {
        for (const char* value : {"nan", "-nan", "inf", "-inf"}) {
            SCOPED_TRACE(std::string(field) + " = " + value);
            // The field's first line in the shipped tables, its value replaced.
            std::string text = shipped;
            // The newline before and the " = " after make the name match whole: without them
            // "time" would be found inside "reload_time". The first match may be in any table,
            // which is why the error check below looks for the field without its table.
            const size_t at = text.find("\n" + std::string(field) + " = ");
            ASSERT_NE(at, std::string::npos);
            // Skips the equals sign and the one space after it, so `value_at` is the first
            // character of the value.
            const size_t value_at = text.find('=', at) + 2;
            text.replace(value_at, text.find('\n', value_at) - value_at, value);
            const int line = static_cast<int>(std::count(
                                 text.begin(), text.begin() + static_cast<long>(at) + 1, '\n')) +
                             1;
            const std::filesystem::path file = dir.path() / "shop.toml";
            std::ofstream(file) << text;
            std::string error;
            EXPECT_FALSE(load_shop_data(file, error));
            EXPECT_NE(error.find(fmt::format("{}:{}: ", file.string(), line)), std::string::npos)
                << error;
            EXPECT_NE(error.find(std::string(field) + ": must be a finite number"),
                      std::string::npos)
                << error;
        }
    }
}

} // namespace
} // namespace th
