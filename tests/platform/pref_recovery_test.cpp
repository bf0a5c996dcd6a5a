// The saved-state store when things go wrong: a damaged file is moved aside and a fresh store
// started; a folder that cannot be used leaves the run in memory; failed writes are told, stay
// visible, and are saved once writing works again.
#include "pref_test_dir.h"

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace th::testing {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, just as an empty file does,
// so callers that must tell these apart check for the file separately.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whatever stood in the file is cut off first. The stream closes on return, so the bytes are in
// place before the caller opens a store on them.
void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A log moved aside together with its store bears the same name plus "-wal". It is left out here
// so that one damaged store counts once, and the log's path can be built from the entry returned.
std::vector<fs::path> moved_aside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("saved_state.db.damaged-") && !name.ends_with("-wal"))
            out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// A closed store holding enough data to span many pages.
void fill_store(const fs::path& dir) {
    // The values alone come to 300 * 200 = 60000 bytes, more than fourteen pages of 4096 bytes, so
    // the cuts and overwrites made by the damage cases fall inside real data. The store closes on
    // return, which leaves the file free to be edited.
    auto store = PrefStore::open(dir);
    for (int i = 0; i < 300; ++i)
        store->set_string("key " + std::to_string(i), std::string(200, 'a' + i % 26));
}

struct Damage {
    // This also becomes the last part of the test's name, where GoogleTest takes only letters,
    // digits and underscores, and it must differ from case to case.
    const char* name;
    std::function<void(const fs::path& dir)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Damage. Without it, a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedStoreTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideKeptAndReplacedByAFreshStore) {
    TempDir dir;
    GetParam().make(dir.path());
    // Taken before the store is opened, because opening renames the file. The bytes serve as the
    // reference for the copy found aside later.
    const std::string damaged_bytes = read_file(dir.store_file());
    LogCapture log;
    {
        auto store = PrefStore::open(dir.path());
        ASSERT_FALSE(store->memory_only());
        EXPECT_TRUE(store->entries().empty());
        // The damage and the fresh start must be told together in one line, not in two.
        ASSERT_EQ(log.lines.size(), 1u) << ::testing::PrintToString(log.lines);
        EXPECT_TRUE(log.contains("is damaged")) << log.lines[0];
        EXPECT_TRUE(log.contains("a fresh store was started")) << log.lines[0];
        // Shows that the fresh store takes writes. The block then closes it, so the second opening
        // below has to find the value on the disk.
        store->set_int("after", 1);
    }
    const auto aside = moved_aside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.contains(aside[0].string()));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
    EXPECT_TRUE(read_file(aside[0]) == damaged_bytes) << "the damaged file was changed";

    // Lines from the first opening are dropped so that the second is judged alone: it must find a
    // sound store and have nothing to tell.
    log.lines.clear();
    auto again = PrefStore::open(dir.path());
    EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(again->get_int("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreTest,
    ::testing::Values(
        Damage{"Garbage",
               [](const fs::path& dir) {
                   // The fixed seed gives the same bytes on every run, since the output of mt19937
                   // is laid down by the standard.
                   std::mt19937 rng(7);
                   std::string bytes(65536, '\0');
                   for (char& c : bytes)
                       c = static_cast<char>(rng());
                   write_file(dir / PrefStore::file_name, bytes);
               }},
        Damage{"PlainText",
               [](const fs::path& dir) { write_file(dir / PrefStore::file_name, "my notes\n"); }},
        Damage{"Truncated",
               [](const fs::path& dir) {
                   fill_store(dir);
                   // 4096 * 5 + 100 = 20580 bytes: five whole pages and a piece of the sixth. The
                   // header survives, but it describes a longer file than the one left.
                   fs::resize_file(dir / PrefStore::file_name, 4096 * 5 + 100);
               }},
        Damage{"PagesOverwritten",
               [](const fs::path& dir) {
                   fill_store(dir);
                   std::string bytes = read_file(dir / PrefStore::file_name);
                   // Keeps the fill below within the string. A fatal assertion leaves just this
                   // lambda, not the test that called it, and it compiles only because the lambda
                   // returns void.
                   ASSERT_GT(bytes.size(), 8192u);
                   // Bytes 4096 to 8191 are the second page when pages have 4096 bytes. The first
                   // page, with the header and the table definitions, stays whole, so the file
                   // still looks like a database and the damage shows only further in.
                   std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xaa');
                   write_file(dir / PrefStore::file_name, bytes);
               }},
        Damage{"ForeignLayout",
               [](const fs::path& dir) {
                   sqlite3* db = nullptr;
                   sqlite3_open((dir / PrefStore::file_name).c_str(), &db);
                   // This file is a sound SQLite database, but its prefs table has the columns
                   // name and data where the store's own has key and value. A wrong layout must be
                   // handled like damage, even though an integrity check would find nothing.
                   sqlite3_exec(db,
                                "CREATE TABLE prefs(name, data); INSERT INTO prefs VALUES('a', 1)",
                                nullptr, nullptr, nullptr);
                   sqlite3_close(db);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefRecoveryTest, TheLogOfADamagedStoreGoesAsideWithIt) {
    TempDir dir;
    write_file(dir.store_file(), "not a database");
    write_file(dir.path() / "saved_state.db-wal", "old log");
    write_file(dir.path() / "saved_state.db-shm", "old index");
    LogCapture log;
    auto store = PrefStore::open(dir.path());
    store->set_int("k", 1);
    const auto aside = moved_aside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    // The log has to move with its store: left behind, it would lie beside a fresh store it does
    // not belong to. Its new name is the name of the moved store plus "-wal".
    EXPECT_EQ(read_file(fs::path(aside[0].string() + "-wal")), "old log");
    // Closes the first store, so the value below is read by one opened anew.
    store.reset();
    EXPECT_EQ(PrefStore::open(dir.path())->get_int("k"), 1);
}

TEST(PrefRecoveryTest, EachDamagedStoreKeepsItsOwnName) {
    TempDir dir;
    LogCapture log;
    for (const char* junk : {"first junk", "second junk"}) {
        write_file(dir.store_file(), junk);
        // The returned store is a temporary and closes at the end of this statement. The next
        // round can therefore overwrite the fresh store with new junk, and the second move follows
        // so soon after the first that a name made from a coarse clock alone could clash.
        PrefStore::open(dir.path());
    }
    const auto aside = moved_aside(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {read_file(aside[0]), read_file(aside[1])};
    // The order of the names need not be the order in which the files were moved, so the contents
    // are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first junk", "second junk"}));
}

TEST(PrefRecoveryTest, AFolderThatCannotBeMadeRunsFromMemory) {
    TempDir dir;
    write_file(dir.path() / "plain file", "x");
    LogCapture log;
    // No folder can be made below a plain file, whoever asks, so this case works for root too,
    // which a case built on permissions would not.
    auto store = PrefStore::open(dir.path() / "plain file" / "sub");
    EXPECT_TRUE(store->memory_only());
    EXPECT_TRUE(log.contains("running from memory only")) << ::testing::PrintToString(log.lines);
    store->set_int("k", 4);
    store->set_string("s", "v");
    EXPECT_EQ(store->get_int("k"), 4);
    EXPECT_EQ(store->get_string("s"), "v");
    store->remove("k");
    EXPECT_FALSE(store->has("k"));
    // The one line is the one told at opening. Writes and removals in a memory-only run are
    // expected to stay off the disk, so they must not be told as failures.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(PrefRecoveryTest, AFullDiskFailsTheWriteLoudlyAndTheValueStaysForTheRun) {
    TempDir dir;
    LogCapture log;
    const std::string filler(40000, 'f');
    const std::string big(30000, 'b');
    {
        // The limit is 65536 bytes. The filler of 40000 fits, but with the 30000 of the big value
        // the data alone would be 70000, so that write must fail however the pages are laid out.
        auto store = PrefStore::open(dir.path(), {.max_size_bytes = 64 * 1024});
        store->set_int("coins", 10);
        store->set_string("filler", filler);
        ASSERT_EQ(store->failed_writes(), 0);
        ASSERT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);

        store->set_string("big\nkey", big);
        EXPECT_EQ(store->failed_writes(), 1);
        ASSERT_EQ(log.lines.size(), 1u);
        // The key holds a real newline while the expected text holds a backslash and an n: the log
        // must escape keys, or one message would spread over two lines.
        EXPECT_NE(log.lines[0].find("could not save \"big\\nkey\""), std::string::npos)
            << log.lines[0];
        EXPECT_EQ(store->get_string("big\nkey"), big);
        store->set_int("coins", 11); // small writes still go through
        EXPECT_EQ(store->get_int("coins"), 11);
    }
    {
        // Opened without the limit, so what is missing was never saved: the big value found no
        // room up to the closing, while the small write made after the failure did reach the disk.
        auto store = PrefStore::open(dir.path());
        EXPECT_FALSE(store->has("big\nkey"));
        EXPECT_EQ(store->get_int("coins"), 11);
        EXPECT_EQ(store->get_string("filler"), filler);
    }
}

TEST(PrefRecoveryTest, AFailedWriteIsSavedOnceThereIsRoomAgain) {
    TempDir dir;
    LogCapture log;
    const std::string big(30000, 'b');
    {
        auto store = PrefStore::open(dir.path(), {.max_size_bytes = 64 * 1024});
        store->set_string("filler", std::string(40000, 'f'));
        store->set_string("big", big);
        ASSERT_EQ(store->failed_writes(), 1);
        // With the filler gone, 30000 bytes fit under the limit of 65536. The test does not pin
        // down when the retry happens, only that the value is on the disk once the store has
        // closed.
        store->remove("filler"); // frees the pages the failed write needs
    }
    // The single line is the first failure. A loss told at closing would add a second, so this
    // also checks that nothing was still unsaved by then.
    EXPECT_EQ(log.lines.size(), 1u) << ::testing::PrintToString(log.lines);
    auto store = PrefStore::open(dir.path());
    EXPECT_EQ(store->get_string("big"), big);
    EXPECT_FALSE(store->has("filler"));
}

TEST(PrefRecoveryTest, ChangesThatNeverFitAreToldWhenTheStoreCloses) {
    TempDir dir;
    LogCapture log;
    {
        // The limit is 16384 bytes and every value has 100000, so none of these writes can ever
        // succeed, not even when tried again at closing.
        auto store = PrefStore::open(dir.path(), {.max_size_bytes = 16 * 1024});
        store->set_string("big", std::string(100000, 'b'));
        for (int i = 0; i < 30; ++i)
            store->set_string("big " + std::to_string(i), std::string(100000, 'b'));
        EXPECT_EQ(store->get_string("big 29").size(), 100000u);
    }
    // Ten failures are told one by one, then once that more are not, then the loss at closing.
    EXPECT_EQ(log.count("could not save"), 10);
    // Of the 31 failures, ten have a line of their own and the other 21 share this one, so a full
    // disk cannot flood the log.
    EXPECT_EQ(log.count("further failed writes"), 1);
    // The 31 keys are "big" and "big 0" to "big 29". The count is of keys whose value is not on
    // the disk, not of attempts to write them.
    EXPECT_EQ(log.count("changes to 31 keys could not be saved"), 1)
        << ::testing::PrintToString(log.lines);
}

/// Runs `check` in a child that has given up root's rights (permissions do not bind root) and
/// returns what it reported: one line per problem, or "SKIP ..." when rights cannot be given up.
std::string as_nobody(const std::function<void(std::vector<std::string>& problems)>& check) {
    // The child has its own copy of memory, so what it adds to `problems` or to the test's result
    // never reaches the parent. The pipe is the way back, which is why checks report strings
    // instead of using EXPECT macros.
    int report[2];
    if (pipe(report) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(report[0]);
        std::string out;
        // The group goes first, because once the user is no longer root the process may not change
        // its group. When the tests do not run as root, nothing is given up and the check runs as
        // the current user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            out = "SKIP cannot give up root's rights";
        } else {
            std::vector<std::string> problems;
            check(problems);
            for (const auto& p : problems)
                out += p + "\n";
        }
        [[maybe_unused]] ssize_t n = write(report[1], out.data(), out.size());
        // Ends the child here. If it returned instead, it would run on through the caller's test
        // and destroy its copy of the TempDir. Exit handlers and output buffers inherited from the
        // parent are skipped as well.
        _exit(0);
    }
    // While the parent still held a write end, the read loop below would never see the end of the
    // pipe and would hang.
    close(report[1]);
    std::string out;
    char buf[4096];
    // The pipe is emptied before the child is waited for. The other way round, a report larger
    // than the pipe's buffer would block the child in write while the parent blocked in waitpid.
    for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A crash in the child is turned into text, so an empty result means that the check ran to its
    // end and found nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "the child did not finish\n";
    return out;
}

// Permissions do not bind root, so the check runs in a child that gives root's rights up.
TEST(PrefRecoveryTest, AReadOnlyFolderKeepsTheSavedValuesAndFailsWritesLoudly) {
    TempDir dir;
    {
        auto store = PrefStore::open(dir.path());
        store->set_int("coins", 25);
        store->set_string("Music", "yes");
    }
    fs::permissions(dir.store_file(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder keeps its execute bits, since without them the files inside could not be reached
    // by name. Without write bits, no file can be made, renamed or removed in it, which rules out
    // new side files and moving the store aside.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const std::string out = as_nobody([&](std::vector<std::string>& problems) {
        auto fail = [&](const std::string& what) { problems.push_back(what); };
        LogCapture log;
        auto store = PrefStore::open(dir.path());
        if (store->get_int("coins") != 25)
            fail("coins not read: " + std::to_string(store->get_int("coins")));
        if (store->get_string("Music") != "yes") fail("Music not read");
        if (!log.contains("changes this run will not be kept"))
            fail("no line about the read-only store");
        // Opening has already told about the read-only store, so the failed write is measured as
        // exactly one line more than this.
        const size_t before = log.lines.size();
        store->set_int("coins", 30);
        if (store->get_int("coins") != 30) fail("the new value is not visible");
        if (store->memory_only()) fail("the saved values were not read from the file");
        if (log.lines.size() != before + 1 || !log.contains("could not save \"coins\""))
            fail("the failed write was not told");
        if (!moved_aside(dir.path()).empty()) fail("a sound store was moved aside");
        // The log is added only when something went wrong, because the caller expects an empty
        // report on success.
        if (!problems.empty())
            for (const auto& l : log.lines)
                problems.push_back("log: " + l);
    });
    if (out.starts_with("SKIP")) GTEST_SKIP() << out;
    EXPECT_EQ(out, "");
    // Write permission is given back, folder and file both, so that the store opens normally
    // again. The value must still be 25: the 30 was set in the child and could not be saved.
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(dir.store_file(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(PrefStore::open(dir.path())->get_int("coins"), 25);
}

/// Every file in `dir` (not following links) with what it holds: a link by its target.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // A folder that does not exist gives an empty map, where the iterator below would throw. An
    // empty folder gives the same map, so callers who care must check existence themselves.
    if (!fs::exists(fs::symlink_status(dir, ec))) return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        // The kind is taken without following links, and pipes and devices are never opened:
        // reading a pipe that has no writer could block for good.
        const auto st = fs::symlink_status(e.path());
        const std::string name = e.path().filename().string();
        if (fs::is_symlink(st))
            out[name] = "link to " + fs::read_symlink(e.path()).string();
        else if (fs::is_regular_file(st))
            out[name] = read_file(e.path());
        else
            out[name] = "special";
    }
    return out;
}

/// Gives the folder and everything in it to the unprivileged user `as_nobody` runs as.
void give_to_nobody(const fs::path& dir) {
    // Without root's rights these calls fail and the result is ignored. That does no harm, because
    // `as_nobody` then runs the check as the same user who made the files.
    [[maybe_unused]] int rc = chown(dir.c_str(), 65534, 65534);
    // lchown changes a link itself and not the file it leads to.
    for (const auto& e : fs::directory_iterator(dir))
        rc = lchown(e.path().c_str(), 65534, 65534);
}

/// A store whose values are still in its write-ahead log only: the program writing them was
/// killed before it closed the store.
void store_killed_after_writes(const fs::path& dir) {
    // The store is used in a child because a normal close would play the log into the file and
    // remove it. The folder need not exist beforehand: opening for writing makes it.
    const pid_t child = fork();
    if (child == 0) {
        auto store = PrefStore::open(dir);
        store->set_int("total_coins", 345);
        store->set_string("Music", "yes");
        _exit(0); // no destructor: the log is never played into the file
    }
    int status = 0;
    // The child must be gone before the caller looks, so that its writes are complete and its
    // locks released.
    waitpid(child, &status, 0);
}

constexpr auto read_only_file =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// Read bits 0444 and execute bits 0111 together make 0555: files can be listed and opened, but no
// entry can be added, renamed or removed.
constexpr auto read_only_folder =
    read_only_file | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

struct Intruder {
    const char* name;
    /// Puts something that is no plain file at the store's place (or beside it) in `dir`, with
    /// `outside` a folder beyond the data folder.
    std::function<void(const fs::path& dir, const fs::path& outside)> make;
    /// True when the values of the store beside it survive.
    bool store_kept;
};

void PrintTo(const Intruder& c, std::ostream* os) {
    *os << c.name;
}

class StoreIntruderTest : public ::testing::TestWithParam<Intruder> {};

TEST_P(StoreIntruderTest, IsNeverFollowedAndNothingIsWrittenOutsideTheDataFolder) {
    TempDir dir, outside;
    write_file(outside.path() / "empty", "");
    write_file(outside.path() / "precious", "the player's notes");
    {
        // A real store comes first, so that the cases which replace only a side file have a value
        // to keep.
        auto store = PrefStore::open(dir.path());
        store->set_int("coins", 12);
    }
    GetParam().make(dir.path(), outside.path());
    const auto outside_before = snapshot(outside.path());
    LogCapture log;
    {
        auto store = PrefStore::open(dir.path());
        EXPECT_FALSE(store->memory_only());
        // 12 survives where the intruder stood beside the store. Where it took the place of the
        // store file the value went with that file, and 0 is what a missing key gives.
        EXPECT_EQ(store->get_int("coins"), GetParam().store_kept ? 12 : 0);
        EXPECT_EQ(log.count("not a file"), 1) << ::testing::PrintToString(log.lines);
        store->set_int("after", 7);
        EXPECT_EQ(store->failed_writes(), 0);
    }
    // The comparison covers names as well as contents. In the case of the link to nothing, a store
    // made through the link would show up here as a new entry "new".
    EXPECT_EQ(snapshot(outside.path()), outside_before) << "written outside the data folder";
    // Had the link to the device been followed, the side files would have been named after its
    // target, such as /dev/null-wal.
    for (const char* side : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(fs::exists(std::string("/dev/null") + side)) << side;
    // The status is taken without following links; otherwise a link to a plain file would pass as
    // the store.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.store_file())));
    log.lines.clear();
    auto again = PrefStore::open(dir.path());
    EXPECT_EQ(again->get_int("after"), 7);
    EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);
}

void replace_with_link(const fs::path& at, const fs::path& target) {
    // Removes a link or file by its own name and does nothing when there is none, as may be the
    // case for side files of a closed store. Creating the link fails if the name is still taken.
    fs::remove(at);
    fs::create_symlink(target, at);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreIntruderTest,
    ::testing::Values(Intruder{"StoreLinksToAnEmptyFile",
                               [](const fs::path& d, const fs::path& o) {
                                   replace_with_link(d / "saved_state.db", o / "empty");
                               },
                               false},
                      Intruder{"StoreLinksToAFileOfThePlayer",
                               [](const fs::path& d, const fs::path& o) {
                                   replace_with_link(d / "saved_state.db", o / "precious");
                               },
                               false},
                      Intruder{"StoreLinksToNothingYet",
                               [](const fs::path& d, const fs::path& o) {
                                   replace_with_link(d / "saved_state.db", o / "new");
                               },
                               false},
                      Intruder{"StoreLinksToADevice",
                               [](const fs::path& d, const fs::path&) {
                                   replace_with_link(d / "saved_state.db", "/dev/null");
                               },
                               false},
                      Intruder{"StoreIsAPipe",
                               [](const fs::path& d, const fs::path&) {
                                   fs::remove(d / "saved_state.db");
                                   // Opening a pipe with no one at the other end can block, so the
                                   // store has to find out what the thing is before it opens it.
                                   ASSERT_EQ(mkfifo((d / "saved_state.db").c_str(), 0600), 0);
                               },
                               false},
                      Intruder{"LogLinksOutside",
                               [](const fs::path& d, const fs::path& o) {
                                   replace_with_link(d / "saved_state.db-wal", o / "empty");
                               },
                               true},
                      Intruder{"IndexLinksOutside",
                               [](const fs::path& d, const fs::path& o) {
                                   replace_with_link(d / "saved_state.db-shm", o / "empty");
                               },
                               true},
                      Intruder{"JournalLinksToADevice",
                               [](const fs::path& d, const fs::path&) {
                                   replace_with_link(d / "saved_state.db-journal", "/dev/null");
                               },
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadOnlyCase {
    const char* name;
    // In a writable folder SQLite could still make or remove side files although the store file
    // refuses writes. The test demands an unchanged folder in both cases.
    bool folder_writable;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadOnlyStoreTest : public ::testing::TestWithParam<ReadOnlyCase> {};

// Values still in the write-ahead log are the player's progress like any other.
TEST_P(ReadOnlyStoreTest, IsReadWithItsLogAndLeftAsItIs) {
    TempDir dir;
    store_killed_after_writes(dir.path());
    // Makes sure there is something to test: had the values already been played into the store
    // file, reading them would prove nothing about the log.
    ASSERT_GT(fs::file_size(dir.path() / "saved_state.db-wal"), 0u);
    give_to_nobody(dir.path());
    for (const auto& e : fs::directory_iterator(dir.path()))
        fs::permissions(e.path(), read_only_file);
    if (!GetParam().folder_writable) fs::permissions(dir.path(), read_only_folder);
    const auto before = snapshot(dir.path());
    const std::string out = as_nobody([&](std::vector<std::string>& problems) {
        LogCapture log;
        {
            auto store = PrefStore::open(dir.path());
            if (store->get_int("total_coins") != 345)
                problems.push_back("coins read as " +
                                   std::to_string(store->get_int("total_coins")));
            if (store->get_string("Music") != "yes") problems.push_back("Music not read");
            if (!log.contains("cannot be written"))
                problems.push_back("no line about the read-only store");
            store->set_int("total_coins", 400);
            if (store->get_int("total_coins") != 400)
                problems.push_back("the new value is not visible");
            if (!log.contains("could not save \"total_coins\""))
                problems.push_back("the failed write was not told");
        }
        // Compared after the block has closed the store, so changes made while closing count too.
        // The log and the index are part of the snapshot, permissions are not.
        if (snapshot(dir.path()) != before) problems.push_back("the folder was changed");
        for (const auto& l : log.lines)
            problems.push_back("log: " + l);
    });
    if (out.starts_with("SKIP")) GTEST_SKIP() << out;
    std::istringstream lines(out);
    // The child reports its log in any case, so those lines are let through. Any other line is a
    // problem and fails the test, with the whole report shown.
    for (std::string l; std::getline(lines, l);)
        EXPECT_TRUE(l.starts_with("log: ")) << out;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyStoreTest,
                         ::testing::Values(ReadOnlyCase{"InAWritableFolder", true},
                                           ReadOnlyCase{"InAReadOnlyFolder", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A store once opened read-only must take writes again as soon as it may be written.
TEST(PrefRecoveryTest, AStoreWritableAgainTakesWrites) {
    TempDir dir;
    store_killed_after_writes(dir.path());
    give_to_nobody(dir.path());
    const std::string out = as_nobody([&](std::vector<std::string>& problems) {
        // The child may change the permissions itself, since the files belong to the user it runs
        // as. The first store is closed again before write permission returns, and whatever it
        // leaves behind must not hinder the second.
        fs::permissions(dir.store_file(), read_only_file);
        {
            LogCapture log;
            auto store = PrefStore::open(dir.path());
            if (store->get_int("total_coins") != 345)
                problems.push_back("the read-only store was not read");
        }
        fs::permissions(dir.store_file(), fs::perms::owner_write, fs::perm_options::add);
        {
            LogCapture log;
            auto store = PrefStore::open(dir.path());
            store->set_int("total_coins", 346);
            if (store->failed_writes() != 0 || !log.lines.empty())
                problems.push_back("a write failed once the store was writable: " +
                                   ::testing::PrintToString(log.lines));
        }
        if (PrefStore::open(dir.path())->get_int("total_coins") != 346)
            problems.push_back("the write was lost");
    });
    if (out.starts_with("SKIP")) GTEST_SKIP() << out;
    EXPECT_EQ(out, "");
}

// Side files an older run left read-only beside a writable store are given write permission back.
TEST(PrefRecoveryTest, ReadOnlySideFilesLeftByAnOlderRunDoNotBlockWrites) {
    TempDir dir;
    store_killed_after_writes(dir.path());
    give_to_nobody(dir.path());
    // Only the side files lose their write permission; the store file keeps it. Either may be
    // missing, and setting permissions on a missing file would throw.
    for (const char* side : {"saved_state.db-wal", "saved_state.db-shm"})
        if (fs::exists(dir.path() / side)) fs::permissions(dir.path() / side, read_only_file);
    const std::string out = as_nobody([&](std::vector<std::string>& problems) {
        {
            LogCapture log;
            auto store = PrefStore::open(dir.path());
            if (store->get_int("total_coins") != 345)
                problems.push_back("the logged values were not read");
            store->set_int("total_coins", 350);
            if (store->failed_writes() != 0)
                problems.push_back("the write failed: " + ::testing::PrintToString(log.lines));
        }
        if (PrefStore::open(dir.path())->get_int("total_coins") != 350)
            problems.push_back("the write was lost");
    });
    if (out.starts_with("SKIP")) GTEST_SKIP() << out;
    EXPECT_EQ(out, "");
}

struct OnlyReading {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    int coins; // what the read finds
    bool told; // whether a problem is told
};

void PrintTo(const OnlyReading& c, std::ostream* os) {
    *os << c.name;
}

class ReadOnlyOpenTest : public ::testing::TestWithParam<OnlyReading> {};

TEST_P(ReadOnlyOpenTest, LeavesTheFolderExactlyAsItWas) {
    TempDir dir;
    // A folder below the TempDir that is not made here, so the case without a folder starts from a
    // path that truly does not exist.
    const fs::path data = dir.path() / "data";
    GetParam().make(data);
    const auto before = snapshot(data);
    // Kept apart from the snapshot, which is empty for a missing folder and for an empty one
    // alike. Without it, a read-only open that made the folder would go unnoticed.
    const bool existed = fs::exists(data);
    LogCapture log;
    {
        auto store = PrefStore::open(data, {.read_only = true});
        EXPECT_EQ(store->get_int("total_coins"), GetParam().coins);
        EXPECT_EQ(!store->notice().empty(), GetParam().told) << store->notice();
        EXPECT_EQ(log.lines.size(), GetParam().told ? 1u : 0u)
            << ::testing::PrintToString(log.lines);
    }
    EXPECT_EQ(fs::exists(data), existed);
    EXPECT_EQ(snapshot(data), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyOpenTest,
    ::testing::Values(
        OnlyReading{"NoFolder", [](const fs::path&) {}, 0, false},
        OnlyReading{"ValuesInTheLog", [](const fs::path& d) { store_killed_after_writes(d); }, 345,
                    false},
        OnlyReading{"ClosedStore",
                    [](const fs::path& d) { PrefStore::open(d)->set_int("total_coins", 20); }, 20,
                    false},
        OnlyReading{"Damaged",
                    [](const fs::path& d) {
                        fs::create_directories(d);
                        // The first 15 characters match SQLite's file header, but the header's
                        // 16th byte is a zero and here it is a space. When only reading, the store
                        // must tell of the damage and leave the file where it is.
                        write_file(d / "saved_state.db", "SQLite format 3 but not really");
                    },
                    0, true},
        OnlyReading{"Link",
                    [](const fs::path& d) {
                        fs::create_directories(d);
                        fs::create_symlink("/dev/null", d / "saved_state.db");
                    },
                    0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A trigger or view in the file is never the game's: it is removed before the game's first write
// (a trigger would run with it), and the saved values stay.
TEST(PrefRecoveryTest, TriggersAndViewsPutIntoTheFileAreRemovedAndTheValuesKept) {
    TempDir dir;
    PrefStore::open(dir.path())->set_int("total_coins", 120);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.store_file().c_str(), &db), SQLITE_OK);
        // If the trigger ran with the write of "level_no" below, it would add "stolen" and set
        // "total_coins" from 120 to 0. The newline in its name checks that names taken from the
        // file are escaped in the log.
        const char* sql = "CREATE TRIGGER \"grab\nline\" AFTER INSERT ON prefs BEGIN "
                          "INSERT OR REPLACE INTO prefs VALUES('stolen', 0, 1); "
                          "UPDATE prefs SET value = 0 WHERE key = 'total_coins'; END;"
                          "CREATE VIEW peek AS SELECT key FROM prefs;";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    LogCapture log;
    {
        auto store = PrefStore::open(dir.path());
        EXPECT_EQ(store->get_int("total_coins"), 120);
        store->set_int("level_no", 4);
        EXPECT_EQ(store->failed_writes(), 0);
    }
    auto again = PrefStore::open(dir.path());
    EXPECT_EQ(again->get_int("total_coins"), 120);
    EXPECT_EQ(again->get_int("level_no"), 4);
    EXPECT_FALSE(again->has("stolen"));
    // Both openings since the capture began are counted, so exactly one line also shows that the
    // second found nothing left to remove.
    EXPECT_EQ(log.count("carried a trigger the game never makes (\"grab\\nline\")"), 1)
        << ::testing::PrintToString(log.lines);
    EXPECT_EQ(log.count("carried a view the game never makes (\"peek\")"), 1);
    // Extra triggers and views do not count as damage: the store is cleaned in place and not moved
    // aside.
    EXPECT_EQ(moved_aside(dir.path()).size(), 0u);

    // Asks SQLite directly, because the store's own interface shows keys and values but not what
    // else the file defines.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.store_file().c_str(), &db), SQLITE_OK);
    std::string left;
    sqlite3_exec(
        db, "SELECT group_concat(name) FROM sqlite_master WHERE type IN ('trigger', 'view')",
        [](void* out, int, char** values, char**) {
            // With no trigger or view left, group_concat gives one row holding NULL, which arrives
            // as a null pointer and must not be assigned to a string. `left` then stays empty, as
            // expected below.
            if (values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &left, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(left, "");
}

} // namespace
} // namespace th::testing
