// A scripted play (coin packs bought and refused) on a disk that fails: an I/O error or a full
// disk at every single write and sync the saved state makes, once or from there on. Each time the
// run must say so (the exit status, or the line that told what happened) and nothing the disk had
// taken may be lost: after a failure that passes, the saved state ends as an undisturbed run's;
// on a disk that stays full, it holds exactly what the disk had taken before the failure.
#include "app/program_run.h"

#include "platform/prefs/pref_store.h"
#include "platform/prefs/pref_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using namespace th::testing;

constexpr int not_saved = 3; // the program's status for a run whose saving failed

std::string state_of(const fs::path& folder) {
    std::string out;
    for (const th::PrefStore::Entry& e :
         th::PrefStore::open(folder, {.read_only = true})->entries())
        out += th::format_pref_entry(e) + "\n";
    return out;
}

std::vector<std::string> play_args(const fs::path& data) {
    return {"--headless",
            "--script",
            std::string(TARNHOLLOW_SOURCE_DIR) + "/tests/scenarios/coin_pack_purchase.th",
            "--seed",
            "7",
            "--offline",
            "--data-dir",
            data.string()};
}

std::vector<std::string> fault(const std::string& at, const std::string& mode,
                               const std::string& count) {
    return {"LD_PRELOAD=" TARNHOLLOW_WRITE_FAULT, "WRITE_FAULT_AT=" + at,
            "WRITE_FAULT_MODE=" + mode, "WRITE_FAULT_COUNT=" + count,
            // Under the address sanitizer the disk's layer is loaded ahead of its runtime.
            "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
}

/// Runs `job(i)` for i in [0, n) on a few threads.
void in_parallel(int n, const std::function<void(int)>& job) {
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (int i; (i = next++) < n;)
                job(i);
        });
    for (std::thread& t : workers)
        t.join();
}

TEST(WriteFailure, EveryWriteOfAScriptedPlayFailingIsToldAndLosesNothingTheDiskTook) {
    Folder dir;
    // The undisturbed run: how many writes it makes, and the saved state after each of them.
    const fs::path snaps = dir / "snapshots";
    fs::create_directories(snaps);
    const Ran clean = tarnhollow(play_args(dir / "clean"), dir.path, 0, TARNHOLLOW_BINARY,
                                 {"LD_PRELOAD=" TARNHOLLOW_WRITE_FAULT,
                                  "WRITE_FAULT_COUNT_FILE=" + (dir / "count").string(),
                                  "WRITE_FAULT_SNAPSHOTS=" + snaps.string(),
                                  "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
    ASSERT_EQ(clean.status, 0) << clean.err;
    const int writes = std::stoi(slurp(dir / "count"));
    ASSERT_GT(writes, 50) << "the play saves as it goes";
    const std::string final_state = state_of(dir / "clean");
    ASSERT_NE(final_state.find("purchase_last_granted"), std::string::npos) << final_state;
    std::vector<std::string> after(static_cast<size_t>(writes) +
                                   1); // the state once write n was made
    for (int n = 1; n <= writes; ++n)
        after[static_cast<size_t>(n)] = state_of(snaps / std::to_string(n));

    std::mutex mutex;
    std::vector<std::string> problems;
    const auto check = [&](int n, bool passing) {
        const std::string at = std::to_string(n);
        const fs::path data = dir / ((passing ? "once-" : "full-") + at);
        const Ran r = tarnhollow(play_args(data), dir.path, 0, TARNHOLLOW_BINARY,
                                 fault(at, passing ? "eio" : "enospc", passing ? "1" : "0"));
        std::string problem;
        // A failure is told by the exit status, except one while the log is folded into the store
        // as it closes: that loses nothing and is told in a line of its own.
        const bool folded = r.err.find("could not be folded into it") != std::string::npos;
        const std::string state = state_of(data);
        const std::string& expected = passing ? final_state : after[static_cast<size_t>(n - 1)];
        // The play itself may go another way (a purchase stays open while its grant is not on the
        // disk), which fails the script: any status but success tells the failure.
        if (r.status == 0 && !folded)
            problem = "the run ended with 0";
        else if (r.status != 0 && r.status != not_saved &&
                 r.err.find(": failed: ") == std::string::npos)
            problem =
                "the run ended with " + std::to_string(r.status) + " without a failed expectation";
        else if (r.status != 0 && r.err.find("failed this run") == std::string::npos)
            problem = "the run did not say why it failed";
        else if (state != expected)
            problem = "the saved state differs:\n" + state + "instead of\n" + expected;
        if (!problem.empty()) {
            std::lock_guard lock(mutex);
            problems.push_back((passing ? "an I/O error at write " : "a full disk from write ") +
                               at + ": " + problem + "\n" + r.err.substr(0, 2000));
        }
    };
    in_parallel(2 * writes, [&](int i) { check(i / 2 + 1, i % 2 == 0); });
    std::string firsts;
    for (const std::string& p : problems)
        firsts += p.substr(0, p.find('\n')) + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " of " << 2 * writes
                                  << " runs went wrong:\n"
                                  << firsts << "the first in full:\n"
                                  << (problems.empty() ? "" : problems.front());
}

} // namespace
