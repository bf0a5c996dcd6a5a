// The saved-state store on a disk that fails: a failure while the store is first made is tried
// again and told; failed writes are known (how many keys are not on the disk, and why) until they
// are saved; a store killed before its first table reads as empty; a data folder reached through
// a symbolic link is used where it leads.
#include "failing_disk.h"
#include "pref_test_dir.h"

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

namespace th::testing {
namespace {

namespace fs = std::filesystem;

class PrefFailingDiskTest : public ::testing::Test {
  protected:
    PrefFailingDiskTest() {
        FailingDisk::install();
        FailingDisk::reset();
    }
    ~PrefFailingDiskTest() override { FailingDisk::reset(); }
    std::unique_ptr<PrefStore> open() {
        return PrefStore::open(dir.path(), {.vfs = FailingDisk::name});
    }
    TempDir dir;
};

TEST_F(PrefFailingDiskTest, OneFailureWhileTheStoreIsFirstMadeIsTriedAgainAndTold) {
    struct Case {
        int fail_at; // the write or sync of the making that fails
        int error;
        const char* said;
    };
    const std::vector<Case> cases = {
        {1, SQLITE_IOERR_WRITE, "disk I/O error"},
        {2, SQLITE_IOERR_WRITE, "disk I/O error"},
        {3, SQLITE_IOERR_WRITE, "disk I/O error"},
        {1, SQLITE_FULL, "database or disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fail_at);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir.path()))
            fs::remove_all(e.path(), ec);
        FailingDisk::reset();
        FailingDisk::fail_from() = c.fail_at;
        FailingDisk::error() = c.error;
        LogCapture log;
        {
            auto store = open();
            ASSERT_FALSE(store->memory_only()) << store->notice();
            EXPECT_NE(store->notice().find("could not be opened at first"), std::string::npos)
                << store->notice();
            EXPECT_NE(store->notice().find(c.said), std::string::npos) << store->notice();
            EXPECT_EQ(store->notice().find("read-only"), std::string::npos) << store->notice();
            store->set_int("levels_unlocked", 7);
            EXPECT_EQ(store->unsaved(), 0u);
        }
        FailingDisk::reset();
        auto again = open();
        EXPECT_TRUE(again->notice().empty()) << again->notice();
        EXPECT_EQ(again->get_int("levels_unlocked"), 7);
    }
}

TEST_F(PrefFailingDiskTest, ADiskThatKeepsFailingLeavesTheRunInMemoryAndSaysWhy) {
    FailingDisk::fail_all(true, SQLITE_IOERR_WRITE);
    auto store = open();
    EXPECT_NE(store->notice().find("disk I/O error"), std::string::npos) << store->notice();
    store->set_int("k", 1);
    EXPECT_EQ(store->get_int("k"), 1);
}

TEST_F(PrefFailingDiskTest, FailedWritesAreKnownUntilTheDiskTakesThemAgain) {
    LogCapture log;
    {
        auto store = open();
        ASSERT_TRUE(store->notice().empty()) << store->notice();
        store->set_int("total_coins", 100);
        FailingDisk::fail_all(true, SQLITE_FULL);
        store->set_int("total_coins", 600);
        EXPECT_TRUE(store->set_together({{"total_coins", 1100}, {"granted", 3}}) == false);
        EXPECT_EQ(store->unsaved(), 2u);
        EXPECT_EQ(store->last_failure(), "database or disk is full");
        EXPECT_GE(store->failed_writes(), 2);
        EXPECT_EQ(store->get_int("total_coins"), 1100) << "the value stays in use for the run";
        const size_t told = log.lines.size();
        EXPECT_FALSE(store->save_unsaved());
        EXPECT_EQ(log.lines.size(), told) << "a retry that fails again is not told again";
        EXPECT_EQ(store->unsaved(), 2u);

        FailingDisk::fail_all(false);
        EXPECT_TRUE(store->save_unsaved());
        EXPECT_EQ(store->unsaved(), 0u);
    }
    auto again = open();
    EXPECT_EQ(again->get_int("total_coins"), 1100);
    EXPECT_EQ(again->get_int("granted"), 3);
}

TEST_F(PrefFailingDiskTest, AStoreKilledBeforeItsFirstTableReadsAsEmpty) {
    // What a kill leaves before the first table is written: no file content at all, or a file
    // that took the write-ahead log and nothing else.
    for (const bool with_header : {false, true}) {
        SCOPED_TRACE(with_header);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir.path()))
            fs::remove_all(e.path(), ec);
        if (with_header) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(dir.store_file().c_str(), &db), SQLITE_OK);
            sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            std::ofstream(dir.store_file()).flush();
        }
        LogCapture log;
        auto read = PrefStore::open(dir.path(), {.read_only = true});
        EXPECT_TRUE(read->notice().empty()) << read->notice();
        EXPECT_TRUE(read->entries().empty());
        EXPECT_TRUE(log.contains("is empty")) << ::testing::PrintToString(log.lines);
        // The next run opens it for writing as it would a fresh store.
        {
            auto store = PrefStore::open(dir.path());
            EXPECT_TRUE(store->notice().empty()) << store->notice();
            store->set_int("k", 2);
        }
        EXPECT_EQ(PrefStore::open(dir.path(), {.read_only = true})->get_int("k"), 2);
    }
}

TEST_F(PrefFailingDiskTest, ADataFolderReachedThroughALinkIsUsedWhereItLeads) {
    fs::create_directories(dir.path() / "home" / "real");
    fs::create_directory_symlink(dir.path() / "home", dir.path() / "linked-home");
    const fs::path through = dir.path() / "linked-home" / "real" / "tarnhollow";
    {
        auto store = PrefStore::open(through);
        EXPECT_FALSE(store->memory_only()) << store->notice();
        EXPECT_TRUE(store->notice().empty()) << store->notice();
        store->set_int("levels_unlocked", 17);
    }
    EXPECT_TRUE(
        fs::is_regular_file(dir.path() / "home" / "real" / "tarnhollow" / "saved_state.db"));
    EXPECT_EQ(PrefStore::open(through)->get_int("levels_unlocked"), 17);
    // The store file itself as a link is still refused.
    fs::create_directories(dir.path() / "other");
    fs::create_symlink(dir.path() / "home" / "real" / "tarnhollow" / "saved_state.db",
                       dir.path() / "other" / "saved_state.db");
    auto linked = PrefStore::open(dir.path() / "other");
    EXPECT_NE(linked->notice().find("a symbolic link"), std::string::npos) << linked->notice();
    EXPECT_EQ(PrefStore::open(through)->get_int("levels_unlocked"), 17);
}

} // namespace
} // namespace th::testing
