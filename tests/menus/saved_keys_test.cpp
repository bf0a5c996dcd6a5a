// The key table: generated keys are formed as installed games hold them, no key is spelled twice,
// and reads and writes through a key use its kind and read default.
#include "saved_state_fixture.h"

#include "menus/saved_keys.h"

#include <set>

namespace th::testing {
namespace {

TEST(SavedKeysTest, GeneratedKeysPutTheNumberWhereTheFormSays) {
    // The rows cover each place the number can take: in front (2weapon), in the middle
    // (weapon_4_clipsize) and at the end (weapons_unlocked_3). The two-digit numbers and the zero
    // show that it is written as plain decimal, with no padding.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {keys::weapons_unlocked(3), "weapons_unlocked_3"},
        {keys::weapons_unlocked(12), "weapons_unlocked_12"},
        {keys::weapon(2), "2weapon"},
        {keys::weapon_clipsize(4), "weapon_4_clipsize"},
        {keys::weapon_damage(1), "weapon_1_damage"},
        {keys::weapon_zoom(10), "weapon_10_zoom"},
        {keys::level_no_fail_count(5), "level_no_5_fail_count"},
        {keys::VideoAds(2), "2VideoAds"},
        {keys::VideoAds(0), "0VideoAds"},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}

/// True when `text` is some key of `form` (its prefix, a decimal number, its suffix).
bool is_form_key(const keys::KeyInfo& form, std::string_view text) {
    if (!text.starts_with(form.text) || !text.ends_with(form.suffix)) return false;
    // Equal lengths would leave no room for a number, and in a shorter text the prefix and suffix
    // could overlap. Turning both away also keeps the subtraction below from wrapping round.
    if (text.size() <= form.text.size() + form.suffix.size()) return false;
    // With prefix "weapon_" and suffix "_damage", the 15 characters of "weapon_3_damage" leave 15
    // - 7 - 7 = 1, the "3".
    const std::string_view number =
        text.substr(form.text.size(), text.size() - form.text.size() - form.suffix.size());
    // Only the characters are checked, minus sign included, so the test leans towards reporting a
    // clash.
    return number.find_first_not_of("-0123456789") == std::string_view::npos;
}

TEST(SavedKeysTest, NoKeyIsSpelledTwice) {
    // The set holds views, not copies, so the characters of the table's texts must outlive it.
    std::set<std::string_view> fixed;
    std::vector<keys::KeyInfo> forms;
    for (const auto& k : keys::all()) {
        // A generated form has no single spelling, so it is set aside and matched by pattern
        // below.
        if (k.generated) {
            forms.push_back(k);
            continue;
        }
        EXPECT_TRUE(fixed.insert(k.text).second) << "\"" << k.text << "\" is listed twice";
    }
    // Every fixed key is tried against every form; the forms are not compared with each other.
    for (std::string_view text : fixed)
        for (const auto& f : forms)
            EXPECT_FALSE(is_form_key(f, text))
                << "\"" << text << "\" is also a key of the form " << f.text << "n" << f.suffix;
    // The two counts pin the size of the table, so adding or removing a key means changing them
    // here too.
    EXPECT_EQ(fixed.size(), 53u);
    EXPECT_EQ(forms.size(), 7u);
}

using SavedKeyUseTest = SavedStateTest;

TEST_F(SavedKeyUseTest, ReadsOfAbsentKeysGiveTheTableDefaultAndWriteNothing) {
    EXPECT_EQ(keys::total_coins.read(), 0);
    EXPECT_EQ(keys::RunningLevel.read(), 1);
    EXPECT_EQ(keys::armour_selected.read(), -1);
    EXPECT_EQ(keys::PlayerArmour.read(), 100.0f);
    EXPECT_EQ(keys::PlayerSen.read(), 0.5f);
    EXPECT_EQ(keys::Music.read(), "no");
    EXPECT_EQ(keys::which_country.read(), "");
    EXPECT_EQ(keys::MyWeapon.read(), 0); // no default in the table: the store's own
    EXPECT_EQ(keys::weapons_unlocked.read(2), 0);
    EXPECT_FALSE(keys::TutFirstLevel.exists());
    EXPECT_FALSE(keys::weapon.exists(1));
    // A plain read hands back the default without storing it, unlike read_or_write_default, which
    // the write-back test covers.
    EXPECT_TRUE(store->entries().empty());
}

TEST_F(SavedKeyUseTest, KeysWorkWithPrefsAndThroughTheirOwnOperations) {
    Prefs::set_int(keys::total_coins, 25);
    EXPECT_EQ(keys::total_coins.read(), 25);
    keys::total_coins.write(30);
    EXPECT_EQ(Prefs::get_int("total_coins"), 30);
    keys::sen_value.write(1.5f);
    keys::stars_value1.write(keys::no_stars);
    keys::weapon_damage.write(3, 4);
    // Reopening from the same folder means the values below came through the saved files, not
    // memory. No save is asked for first, so closing the store has to be enough.
    restart();
    EXPECT_EQ(keys::total_coins.read(), 30);
    EXPECT_EQ(keys::sen_value.read(), 1.5f);
    EXPECT_EQ(keys::stars_value1.read(), std::string(61, '0'));
    EXPECT_EQ(Prefs::get_int("weapon_3_damage"), 4);
    EXPECT_EQ(keys::weapon_damage.read(3), 4);
    keys::total_coins.erase();
    EXPECT_FALSE(keys::total_coins.exists());
}

TEST_F(SavedKeyUseTest, ReadingWithWriteBackStoresTheDefaultOnlyWhenAbsent) {
    EXPECT_EQ(keys::shield_count.read_or_write_default(), 0);
    EXPECT_TRUE(store->has("shield_count"));
    EXPECT_EQ(keys::SelLangPanel.read_or_write_default(), 1);
    EXPECT_EQ(store->get_int("SelLangPanel"), 1);
    // A generated key takes its number here as well, and the default lands under that number's own
    // spelling, "3VideoAds".
    EXPECT_EQ(keys::VideoAds.read_or_write_default(3), 0);
    EXPECT_TRUE(store->has("3VideoAds"));
    EXPECT_EQ(keys::PlayerSen.read_or_write_default(), 0.5f);
    EXPECT_EQ(store->get_float("PlayerSen"), 0.5f);

    // A stored value of the right kind wins over the default of 1.
    keys::SelLangPanel.write(4);
    EXPECT_EQ(keys::SelLangPanel.read_or_write_default(), 4);
    // A key stored with another kind exists: nothing is written, the read gives the default.
    Prefs::set_string(keys::shield_count, "lots");
    EXPECT_EQ(keys::shield_count.read_or_write_default(), 0);
    EXPECT_EQ(store->get_string("shield_count"), "lots");
}

TEST_F(SavedKeyUseTest, PresenceFlagsAreTheKeysExistence) {
    keys::TutFirstLevel.mark();
    EXPECT_TRUE(keys::TutFirstLevel.exists());
    EXPECT_FALSE(keys::TutSecondLevel.exists());
    Prefs::set_string("2weapon", "anything"); // only existence counts
    EXPECT_TRUE(keys::weapon.exists(2));
    EXPECT_FALSE(keys::weapon.exists(3));
    restart();
    EXPECT_TRUE(keys::TutFirstLevel.exists());
    keys::TutFirstLevel.erase();
    EXPECT_FALSE(keys::TutFirstLevel.exists());
}

} // namespace
} // namespace th::testing
