// A process killed at any moment loses no write that had returned and leaves a sound store: a
// child writes keys one by one and reports each after its write returned; it is killed with
// SIGKILL at random moments, and after each kill the store must pass its integrity check and hold
// every reported write.
#include "pref_test_dir.h"

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <set>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace th::testing {
namespace {

std::string key_of(uint32_t i) {
    return "key " + std::to_string(i);
}

/// Every write kind in turn, with values that tell the write apart.
void write_numbered(PrefStore& store, uint32_t i) {
    switch (i % 3) {
    case 0:
        store.set_int(key_of(i), static_cast<int>(i));
        break;
    case 1:
        store.set_float(key_of(i), static_cast<float>(i) + 0.5f);
        break;
    default:
        store.set_string(key_of(i), "value\n'" + std::to_string(i) + "'");
        break;
    }
}

bool holds_numbered(const PrefStore& store, uint32_t i) {
    switch (i % 3) {
    case 0:
        return store.get_int(key_of(i), -1) == static_cast<int>(i);
    case 1:
        return store.get_float(key_of(i), -1.0f) == static_cast<float>(i) + 0.5f;
    default:
        return store.get_string(key_of(i)) == "value\n'" + std::to_string(i) + "'";
    }
}

[[noreturn]] void child_writes(const std::filesystem::path& dir, uint32_t first, int report) {
    auto store = PrefStore::open(dir);
    for (uint32_t i = first; i < first + 1000000; ++i) {
        write_numbered(*store, i);
        if (write(report, &i, sizeof i) != sizeof i) _exit(2);
    }
    _exit(0);
}

std::string integrity(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string out = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        out = "cannot check";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

TEST(PrefCrashTest, KilledWritersLoseNothingThatWasReported) {
    TempDir dir;
    std::mt19937 rng(20240611);
    constexpr int kills = 30;
    std::set<uint32_t> reported;
    uint32_t next = 0;
    int kills_mid_run = 0;

    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipe_fds[2];
        ASSERT_EQ(pipe(pipe_fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe_fds[0]);
            child_writes(dir.path(), next, pipe_fds[1]);
        }
        close(pipe_fds[1]);

        // Most kills land while writes stream; every fourth may land while the store is opening.
        if (round % 4 != 3) {
            pollfd p{pipe_fds[0], POLLIN, 0};
            ASSERT_EQ(poll(&p, 1, 5000), 1) << "the writer never reported";
        }
        std::uniform_int_distribution<int> pause_us(0, round % 5 == 4 ? 30000 : 4000);
        usleep(static_cast<useconds_t>(pause_us(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, status " << status;

        uint32_t i = 0;
        size_t before = reported.size();
        for (ssize_t n; (n = read(pipe_fds[0], &i, sizeof i)) == sizeof i;)
            reported.insert(i);
        close(pipe_fds[0]);
        kills_mid_run += reported.size() > before;

        ASSERT_EQ(integrity(dir.store_file()), "ok");
        LogCapture log;
        auto store = PrefStore::open(dir.path());
        EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);
        for (uint32_t k : reported)
            ASSERT_TRUE(holds_numbered(*store, k)) << key_of(k) << " was lost";
        if (!reported.empty()) next = *reported.rbegin() + 1;
    }
    EXPECT_GE(kills_mid_run, kills / 2);
    EXPECT_GT(reported.size(), 100u);
}

} // namespace
} // namespace th::testing
