// The saved-state store: kinds, defaults, delete and test, what survives a reopen, and text that
// must come back byte for byte.
#include "pref_test_dir.h"

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace th::testing {
namespace {

/// Reads one value straight from the file with a separate connection, bypassing the store.
std::optional<std::string> raw_value(const std::filesystem::path& file, std::string_view key) {
    // The handle and the optional stay empty until a step succeeds, so an unreadable file and an
    // absent key both come back as nullopt.
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    // Opening read-only without the create flag means a missing file fails here instead of being
    // made by the check itself.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The cast gives every kind back as text, so a stored integer 10 compares equal to "10".
        if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW)
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        // SQLite refuses to close a connection that still has a live statement, so the statement
        // goes first. Finalizing a null statement, as after a failed prepare, does nothing.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Returns the first column of the first row that `sql` yields, or an empty string when the
// statement cannot be prepared or yields no row.
std::string raw_pragma(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Every test gets a fresh fixture, and with it a store in a folder of its own, so no keys carry
// over between tests.
class PrefStoreTest : public ::testing::Test {
  protected:
    // Destroys the current store before opening the folder again, so what the new store reads has
    // to come from the file and not from the old object's memory. `store` is null until the caller
    // assigns the result.
    std::unique_ptr<PrefStore> reopen() {
        store.reset();
        return PrefStore::open(dir.path());
    }
    // The order of these members matters: the folder must exist before `store` opens in it, and
    // destruction runs in reverse, so the store closes before its folder is removed. The log
    // capture also starts before the store opens.
    TempDir dir;
    LogCapture log;
    std::unique_ptr<PrefStore> store = PrefStore::open(dir.path());
};

TEST_F(PrefStoreTest, AbsentKeysReadTheDefaults) {
    EXPECT_FALSE(store->memory_only());
    EXPECT_EQ(store->path(), dir.store_file());
    EXPECT_EQ(store->get_int("missing"), 0);
    EXPECT_EQ(store->get_float("missing"), 0.0f);
    EXPECT_EQ(store->get_string("missing"), "");
    EXPECT_EQ(store->get_int("missing", -7), -7);
    EXPECT_EQ(store->get_float("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->get_string("missing", "no"), "no");
    EXPECT_FALSE(store->has("missing"));
    // Neither opening a new store nor asking for absent keys may log anything.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrefStoreTest, EachKindReadsBackAndOtherKindsReadTheDefault) {
    store->set_int("i", 42);
    store->set_float("f", 0.25f);
    store->set_string("s", "yes");
    // The same checks run before and after a reopen, so the kind must be kept in the file as well
    // as the value. The defaults differ from any converted value: 0.25 turned into an int would
    // read 0, not -1.
    auto check = [](const PrefStore& s) {
        EXPECT_EQ(s.get_int("i", -1), 42);
        EXPECT_EQ(s.get_float("i", -1.0f), -1.0f);
        EXPECT_EQ(s.get_string("i", "d"), "d");
        EXPECT_EQ(s.get_float("f", -1.0f), 0.25f);
        EXPECT_EQ(s.get_int("f", -1), -1);
        EXPECT_EQ(s.get_string("f", "d"), "d");
        EXPECT_EQ(s.get_string("s", "d"), "yes");
        EXPECT_EQ(s.get_int("s", -1), -1);
        EXPECT_EQ(s.get_float("s", -1.0f), -1.0f);
        for (const char* k : {"i", "f", "s"})
            EXPECT_TRUE(s.has(k)) << k;
    };
    {
        SCOPED_TRACE("same run");
        check(*store);
    }
    // The first trace label ended with its block, so a failure from here on carries just the
    // "after reopen" label.
    store = reopen();
    SCOPED_TRACE("after reopen");
    check(*store);
}

TEST_F(PrefStoreTest, AWriteReplacesTheKindAndTheReplacementIsKept) {
    store->set_int("k", 5);
    store->set_string("k", "five");
    EXPECT_EQ(store->get_int("k", -1), -1);
    EXPECT_EQ(store->get_string("k"), "five");
    store = reopen();
    EXPECT_EQ(store->get_int("k", -1), -1);
    EXPECT_EQ(store->get_string("k"), "five");
    // One entry means the string took the place of the int instead of joining it under the same
    // key. The assertion stops the test before the index below could run past the end.
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_EQ(store->entries()[0].kind(), PrefKind::string_value);
}

TEST_F(PrefStoreTest, RemoveDeletesForGoodAndIgnoresAbsentKeys) {
    store->set_int("gone", 1);
    store->set_int("kept", 2);
    store->remove("gone");
    // Removing an unknown key must neither fail nor create it, which the last check confirms after
    // the reopen.
    store->remove("never there");
    EXPECT_FALSE(store->has("gone"));
    EXPECT_EQ(store->get_int("gone", 9), 9);
    store = reopen();
    EXPECT_FALSE(store->has("gone"));
    EXPECT_EQ(store->get_int("kept"), 2);
    EXPECT_FALSE(store->has("never there"));
}

// The suffix is n % 9 letters long, so key(1) is "level_1s", key(9) is "level_9" and key(10) is
// "level_10s".
TEST_F(PrefStoreTest, ReadsFollowEveryChangeOfTheKeysAsTheirNumberGrowsAndShrinks) {
    // Keys alike in all but a byte or their length, many more than the index starts with.
    auto key = [](int n) { return "level_" + std::to_string(n) + std::string(n % 9, 's'); };
    for (int n = 0; n < 200; ++n) {
        store->set_int(key(n), n);
        ASSERT_EQ(store->get_int(key(n), -1), n) << key(n);
        // Rereading the oldest key after every insert shows at which step a growing index loses an
        // earlier entry.
        ASSERT_EQ(store->get_int(key(0), -1), 0) << "after " << key(n);
    }
    // Drops the 100 even keys, key(0) among them, and leaves the 100 odd ones.
    for (int n = 0; n < 200; n += 2)
        store->remove(key(n));
    store->set_float(key(3), 2.5f); // another kind in place
    store->set_string("", "empty key");
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(key(n));
        EXPECT_EQ(store->has(key(n)), n % 2 == 1);
        // key(3) is left out because it now holds a float, so an int read gives the default -1 and
        // not 3.
        if (n != 3) EXPECT_EQ(store->get_int(key(n), -1), n % 2 ? n : -1);
    }
    EXPECT_EQ(store->get_float(key(3)), 2.5f);
    EXPECT_EQ(store->get_string(""), "empty key");
    store = reopen();
    EXPECT_EQ(store->get_int(key(199), -1), 199);
    EXPECT_FALSE(store->has(key(198)));
    EXPECT_EQ(store->get_float(key(3)), 2.5f);
}

TEST_F(PrefStoreTest, AWriteIsInTheFileWhenTheCallReturns) {
    store->set_int("coins", 10);
    // A second connection sees committed data only, so this shows the write is not just cached.
    EXPECT_EQ(raw_value(dir.store_file(), "coins"), "10");
    store->set_int("coins", 11);
    EXPECT_EQ(raw_value(dir.store_file(), "coins"), "11");
    store->remove("coins");
    // The store is still open here, so the row's absence shows the delete was committed by the
    // call and not put off until closing.
    EXPECT_EQ(raw_value(dir.store_file(), "coins"), std::nullopt);
    // Write-ahead logging is recorded in the database file, which is why a separate connection can
    // report it.
    EXPECT_EQ(raw_pragma(dir.store_file(), "PRAGMA journal_mode"), "wal");
}

TEST_F(PrefStoreTest, NumbersAtTheirLimitsSurviveExactly) {
    using lim_i = std::numeric_limits<int>;
    using lim_f = std::numeric_limits<float>;
    const std::vector<int> ints = {lim_i::min(), -1, 0, 1, lim_i::max()};
    const std::vector<float> floats = {
        lim_f::lowest(), -0.0f,        lim_f::denorm_min(), lim_f::min(),       0.1f,
        1.0f / 3.0f,     lim_f::max(), lim_f::infinity(),   -lim_f::infinity(), lim_f::quiet_NaN()};
    for (size_t i = 0; i < ints.size(); ++i)
        store->set_int("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i)
        store->set_float("f" + std::to_string(i), floats[i]);
    store = reopen();
    // The defaults 7 and 7.0f appear in neither list, so a lost key cannot pass for a stored
    // value.
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store->get_int("i" + std::to_string(i), 7), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
        const float got = store->get_float("f" + std::to_string(i), 7.0f);
        // NaN never equals itself, so it is tested by class. The others are compared by bits,
        // since == would accept 0.0f in place of -0.0f.
        if (std::isnan(floats[i]))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(floats[i]))
                << floats[i] << " read " << got;
    }
}

TEST_F(PrefStoreTest, HostileKeysAndValuesComeBackByteForByte) {
    std::string long_text;
    for (int i = 0; i < 20000; ++i)
        long_text += "Ünïcødé ☃ 𝄞 ";
    // The text with a zero byte is built with its length, 10, because a plain literal would end at
    // "nul".
    const std::vector<std::string> texts = {
        "",
        "'",
        "\"",
        "'); DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "line one\nline two\r\nline three",
        "tab\there\\back\\slash",
        "?1 ?2 :name @x $y",
        std::string("nul\0inside", 10),
        "\xff\xfe not utf-8 \xc3",
        "العربية",
        long_text,
    };
    // Each text serves once as a key and once as a value under a plain key, so the 12 texts make
    // 24 entries. The empty string is a valid key too.
    for (size_t i = 0; i < texts.size(); ++i) {
        store->set_string(texts[i], texts[i]);
        store->set_string("value " + std::to_string(i), texts[i]);
    }
    store = reopen();
    EXPECT_EQ(store->entries().size(), texts.size() * 2);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(store->has(texts[i]));
        EXPECT_TRUE(store->get_string(texts[i]) == texts[i]);
        EXPECT_TRUE(store->get_string("value " + std::to_string(i)) == texts[i]);
    }
    // Only the entry with exactly this key may go, leaving 23 of 24 and the table intact.
    store->remove("'); DROP TABLE prefs; --");
    store = reopen();
    EXPECT_EQ(store->entries().size(), texts.size() * 2 - 1);
}

TEST_F(PrefStoreTest, EntriesAreSortedByKeyBytesWithTheirKinds) {
    store->set_string("b", "x");
    store->set_float("a", 1.5f);
    store->set_int("B", 3);
    store->set_int("\xc3\xa9", 4); // é sorts after every ASCII key
    store->set_int("a0", 5);
    const auto e = store->entries();
    ASSERT_EQ(e.size(), 5u);
    std::vector<std::string> keys;
    for (const auto& x : e)
        keys.push_back(x.key);
    // Keys compare as unsigned bytes: "B" is 0x42, "a" is 0x61, a prefix precedes the longer "a0",
    // and 0xc3 comes last. Signed comparison would put 0xc3 first.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "a0", "b", "\xc3\xa9"}));
    EXPECT_EQ(e[0].kind(), PrefKind::int_value);
    EXPECT_EQ(e[1].kind(), PrefKind::float_value);
    EXPECT_EQ(std::get<float>(e[1].value), 1.5f);
    EXPECT_EQ(e[3].kind(), PrefKind::string_value);
    EXPECT_EQ(pref_kind_name(e[0].kind()), "int");
    EXPECT_EQ(pref_kind_name(e[1].kind()), "float");
    EXPECT_EQ(pref_kind_name(e[3].kind()), "string");
}

TEST_F(PrefStoreTest, FullSyncStoreKeepsWritesToo) {
    // Without this reset the new store would open while the old one still held the file, because
    // the assignment below destroys the old store last.
    store.reset();
    store = PrefStore::open(dir.path(), {.full_sync = true});
    store->set_int("k", 3);
    EXPECT_EQ(raw_value(dir.store_file(), "k"), "3");
    store = reopen();
    EXPECT_EQ(store->get_int("k"), 3);
}

TEST_F(PrefStoreTest, OpeningCreatesMissingFolders) {
    store.reset();
    const auto nested = dir.path() / "a" / "b";
    store = PrefStore::open(nested);
    store->set_int("k", 1);
    EXPECT_TRUE(std::filesystem::exists(nested / PrefStore::file_name));
    EXPECT_FALSE(store->memory_only());
}

TEST_F(PrefStoreTest, AFolderNamedLikeAnSqliteUriIsAPlainFolder) {
    store.reset();
    const auto cwd = std::filesystem::current_path();
    // The name must stay relative to begin with "file:", so the test moves into the temporary
    // folder. Read as a URI, mode=memory would mean a database that is lost on closing, and the 8
    // would not be there for the second open.
    std::filesystem::current_path(dir.path());
    {
        auto uri = PrefStore::open("file:saved?mode=memory");
        uri->set_int("k", 8);
    }
    auto again = PrefStore::open("file:saved?mode=memory");
    // The working directory belongs to the whole process, so it is put back before the folder is
    // removed and later tests run.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(again->get_int("k"), 8);
    EXPECT_TRUE(
        std::filesystem::exists(dir.path() / "file:saved?mode=memory" / PrefStore::file_name));
}

TEST(PrefsTest, CallsGoToTheInstalledStoreAndToMemoryOtherwise) {
    TempDir dir;
    Prefs::set_int("loose", 1); // nothing installed: kept in memory for this run only
    EXPECT_EQ(Prefs::get_int("loose"), 1);
    {
        auto store = PrefStore::open(dir.path());
        Prefs::install(store.get());
        // Installing a store switches to it without copying over what was kept in memory.
        EXPECT_FALSE(Prefs::has("loose"));
        Prefs::set_int("a", 1);
        Prefs::set_float("b", 2.5f);
        Prefs::set_string("c", "three");
        EXPECT_EQ(store->get_int("a"), 1);
        EXPECT_EQ(Prefs::get_float("b"), 2.5f);
        EXPECT_EQ(Prefs::get_string("c"), "three");
        EXPECT_EQ(Prefs::get_int("c", -1), -1);
        Prefs::remove("a");
        EXPECT_FALSE(store->has("a"));
        EXPECT_EQ(&Prefs::store(), store.get());
        // `install` was given a plain pointer while the test keeps ownership, so the store is
        // uninstalled before the block destroys it.
        Prefs::install(nullptr);
    }
    EXPECT_TRUE(Prefs::has("loose"));
    EXPECT_FALSE(Prefs::has("b"));
    EXPECT_TRUE(Prefs::store().memory_only());
    // The in-memory values outlive this test, so the key is removed to keep it from later tests in
    // the same process.
    Prefs::remove("loose");
}

} // namespace
} // namespace th::testing
