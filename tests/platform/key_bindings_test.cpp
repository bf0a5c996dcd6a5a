// The keyboard's bindings: a key is on one action at most, Escape and Alt are kept, a binding is
// saved under its own key and read back after a restart, and the defaults come back.
#include "platform/input/key_bindings.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "pref_test_dir.h"

#include <gtest/gtest.h>

#include <set>

namespace th {
namespace {

// Drives KeyBindings, which reads and writes whichever PrefStore is installed in Prefs, and checks
// both directions: key_for from action to key, action_at from key to action. The fixture installs
// a fresh in-memory store for each test, so a binding saved in one test cannot reach the next. The
// restart test does without the fixture and installs two stores on one folder in turn. A store is
// uninstalled before it is destroyed, because Prefs is handed a plain pointer.
class KeyBindingsTest : public ::testing::Test {
  protected:
    KeyBindingsTest() : store(PrefStore::in_memory()) { Prefs::install(store.get()); }
    // The body runs before the members are destroyed, so Prefs lets go of the store while it still
    // exists.
    ~KeyBindingsTest() override { Prefs::install(nullptr); }
    std::unique_ptr<PrefStore> store;
};

TEST_F(KeyBindingsTest, EveryActionStartsOnItsOwnKey) {
    // A set drops duplicates, so its size reaches key_action_count only when no two actions share
    // a default key.
    std::set<Key> keys;
    for (int i = 0; i < key_action_count; ++i) {
        const KeyAction a = static_cast<KeyAction>(i);
        EXPECT_EQ(KeyBindings::key_for(a), KeyBindings::info(a).default_key);
        EXPECT_EQ(KeyBindings::action_at(KeyBindings::key_for(a)), a);
        keys.insert(KeyBindings::key_for(a));
    }
    EXPECT_EQ(keys.size(), static_cast<size_t>(key_action_count));
    EXPECT_EQ(KeyBindings::key_for(KeyAction::jump), Key::space);
    EXPECT_EQ(KeyBindings::key_for(KeyAction::medic), Key::h);
    EXPECT_FALSE(KeyBindings::action_at(Key::up));
}

TEST_F(KeyBindingsTest, AKeyAnotherActionIsOnOrAKeptKeyIsRefusedAndNothingChanges) {
    const struct {
        KeyAction action;
        Key key;
        KeyBindings::Refusal refusal;
        // The action that has the key already; KeyAction::count stands for nobody, as with the
        // reserved keys.
        KeyAction holder;
    } cases[] = {
        {KeyAction::jump, Key::w, KeyBindings::Refusal::taken, KeyAction::forward},
        {KeyAction::medic, Key::g, KeyBindings::Refusal::taken, KeyAction::air_strike},
        {KeyAction::fire, Key::escape, KeyBindings::Refusal::reserved, KeyAction::count},
        {KeyAction::fire, Key::left_alt, KeyBindings::Refusal::reserved, KeyAction::count},
        {KeyAction::fire, Key::count, KeyBindings::Refusal::reserved, KeyAction::count},
    };
    for (const auto& c : cases) {
        const KeyBindings::Outcome o = KeyBindings::bind(c.action, c.key);
        EXPECT_EQ(o.refusal, c.refusal) << key_name(c.key);
        EXPECT_EQ(o.holder, c.holder) << key_name(c.key);
        EXPECT_EQ(KeyBindings::key_for(c.action), KeyBindings::info(c.action).default_key);
        // A refusal must leave no entry behind, since a saved one would be read back after a
        // restart.
        EXPECT_FALSE(Prefs::has(KeyBindings::saved_key(c.action)));
    }
    // An action put on its own key again is no conflict.
    EXPECT_EQ(KeyBindings::bind(KeyAction::jump, Key::space).refusal, KeyBindings::Refusal::none);
}

TEST_F(KeyBindingsTest, AFreedKeyCanBeTakenAndTheDefaultsComeBack) {
    ASSERT_EQ(KeyBindings::bind(KeyAction::jump, Key::j).refusal, KeyBindings::Refusal::none);
    EXPECT_EQ(Prefs::get_string("key_jump"), "j");
    EXPECT_EQ(KeyBindings::action_at(Key::j), KeyAction::jump);
    EXPECT_FALSE(KeyBindings::action_at(Key::space));
    ASSERT_EQ(KeyBindings::bind(KeyAction::crouch, Key::space).refusal, KeyBindings::Refusal::none);
    // Jump cannot have even its own default back while crouch sits on it.
    EXPECT_EQ(KeyBindings::bind(KeyAction::jump, Key::space).holder, KeyAction::crouch);
    KeyBindings::restore_defaults();
    EXPECT_EQ(KeyBindings::key_for(KeyAction::jump), Key::space);
    EXPECT_EQ(KeyBindings::key_for(KeyAction::crouch), Key::c);
    // The entries are removed, not overwritten with the names of the default keys.
    EXPECT_FALSE(Prefs::has("key_jump"));
    EXPECT_FALSE(Prefs::has("key_crouch"));
}

TEST_F(KeyBindingsTest, ASavedNameTheGameDoesNotKnowOrAKeptKeyReadsAsTheDefault) {
    for (const char* saved : {"", "f13", "escape", "left_alt", "none"}) {
        // Written straight to the store, past the checks in bind, so key_for has to turn down
        // reserved names itself when it reads.
        Prefs::set_string("key_reload", saved);
        EXPECT_EQ(KeyBindings::key_for(KeyAction::reload), Key::r) << saved;
    }
}

TEST(KeyBindingsSaved, ABindingSurvivesARestart) {
    testing::TempDir dir;
    {
        auto disk = PrefStore::open(dir.path());
        Prefs::install(disk.get());
        ASSERT_EQ(KeyBindings::bind(KeyAction::air_strike, Key::digit_5).refusal,
                  KeyBindings::Refusal::none);
        // The first store goes at the end of this block, so the binding checked below can only
        // come from the folder.
        Prefs::install(nullptr);
    }
    auto disk = PrefStore::open(dir.path());
    Prefs::install(disk.get());
    EXPECT_EQ(KeyBindings::key_for(KeyAction::air_strike), Key::digit_5);
    EXPECT_EQ(KeyBindings::action_at(Key::digit_5), KeyAction::air_strike);
    EXPECT_FALSE(KeyBindings::action_at(Key::g));
    Prefs::install(nullptr);
}

TEST(KeyBindingsCaption, KeysReadAsTheirCaps) {
    const struct {
        Key key;
        const char* caption;
    } cases[] = {{Key::w, "W"},
                 {Key::space, "SPACE"},
                 {Key::digit_5, "5"},
                 {Key::left_shift, "L SHIFT"},
                 {Key::right_ctrl, "R CTRL"},
                 {Key::up, "UP"},
                 {Key::escape, "ESC"}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyBindings::key_caption(c.key), c.caption);
}

} // namespace
} // namespace th
