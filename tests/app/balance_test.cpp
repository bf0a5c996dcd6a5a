// Balancing studies through the real program: the report's tables agree with every level played,
// shards merged give the same report as one run, and mistakes end with one line and status 2
// without touching anything.
#include "app/balance_report.h"
#include "app/program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace th {
namespace {

using namespace th::testing;

// Runs the real program as a child process to make balancing studies, then reads the folders it
// wrote and compares them. Each test owns a temporary folder, which also receives the child's
// output, and studies go into subfolders named in the arguments. Results are judged by exit
// status, by the error text and by the files left behind, so a refused command must also leave no
// output folder.
class BalanceTest : public ::testing::Test {
  protected:
    Folder dir;
    const fs::path& root = dir.path;
    // Qualified because this member hides the free function of the same name. Each run overwrites
    // the same two output files in root, but the returned Ran already holds their text, so earlier
    // results stay valid.
    Ran tarnhollow(const std::vector<std::string>& args) { return testing::tarnhollow(args, root); }
};

TEST_F(BalanceTest, EveryLevelPlayedAddsUpToTheSummary) {
    const Ran r = tarnhollow({"--balance", "20", "--levels", "3", "--jobs", "2", "--seed", "11", "--out",
                              (root / "study").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<BalanceRow> rows;
    std::string error;
    ASSERT_TRUE(BalanceReport::read_rows(root / "study", rows, error)) << error;
    // The row count is fixed by players times levels, 20 * 3 = 60, whether levels are won or lost.
    ASSERT_EQ(rows.size(), 60u) << "20 players, 3 levels each";
    // Plays and wins per level, counted afresh from the rows so that the summary is checked
    // against an independent sum.
    std::map<int, std::pair<int, int>> plays_wins;
    std::map<int, int> per_player;
    for (const BalanceRow& row : rows) {
        plays_wins[row.level].first += 1;
        plays_wins[row.level].second += row.won ? 1 : 0;
        ++per_player[row.player];
    }
    EXPECT_EQ(per_player.size(), 20u);
    std::ifstream summary(root / "study" / "summary.csv");
    std::string line;
    // Drops the header line, which would not parse as numbers.
    std::getline(summary, line);
    int levels = 0;
    while (std::getline(summary, line)) {
        int level = 0, plays = 0, wins = 0;
        // Only the first three columns are read; whatever follows them on the line is ignored.
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%d", &level, &plays, &wins), 3) << line;
        // A level that no row mentions reads as 0 plays here, so a summary line claiming plays for
        // it fails.
        EXPECT_EQ(plays, plays_wins[level].first) << "level " << level;
        EXPECT_EQ(wins, plays_wins[level].second) << "level " << level;
        ++levels;
    }
    // Catches the opposite case, a level that was played but has no line in the summary.
    EXPECT_EQ(levels, static_cast<int>(plays_wins.size()));
    for (const char* file : {"index.html", "coins.png", "win_rate.png", "time.png", "coins.csv", "weapons.csv"})
        EXPECT_TRUE(fs::exists(root / "study" / file)) << file;
    EXPECT_NE(slurp(root / "study" / "index.html").find("<img src=\"win_rate.png\""), std::string::npos);
}

TEST_F(BalanceTest, ShardsMergedGiveTheReportOfOneRun) {
    const std::vector<std::string> study = {"--balance", "6", "--levels", "2", "--seed", "5"};
    // Adds the run's own flags to the shared ones, so the whole study and both shards have the
    // same players, levels and seed.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = study;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    ASSERT_EQ(tarnhollow(with({"--jobs", "3", "--out", (root / "whole").string()})).status, 0);
    ASSERT_EQ(tarnhollow(with({"--shard", "0/2", "--out", (root / "s0").string()})).status, 0);
    ASSERT_EQ(tarnhollow(with({"--shard", "1/2", "--jobs", "2", "--out", (root / "s1").string()})).status, 0);
    // The shards are given in reverse order and were made with different job flags from the whole
    // run. Neither may change a byte of the files compared below, so rows have to be put into a
    // fixed order and must not depend on which worker finished first.
    const Ran merged = tarnhollow({"--merge", (root / "s1").string(), (root / "s0").string(), "--out",
                                   (root / "merged").string()});
    ASSERT_EQ(merged.status, 0) << merged.err;
    for (const char* file : {"levels.csv", "summary.csv", "coins.csv", "weapons.csv", "players.csv", "study.txt"})
        EXPECT_EQ(slurp(root / "merged" / file), slurp(root / "whole" / file)) << file;
    // A shard is not a study of its own: half a study merged alone is refused.
    const Ran half = tarnhollow({"--merge", (root / "s0").string(), "--out", (root / "half").string()});
    EXPECT_EQ(half.status, 2);
    EXPECT_NE(half.err.find("1 of the study's 2 shards"), std::string::npos) << half.err;
    EXPECT_FALSE(fs::exists(root / "half"));
}

TEST_F(BalanceTest, MistakesEndWithOneLineAndOverwriteNothing) {
    fs::create_directories(root / "taken");
    std::ofstream(root / "taken" / "keep.txt") << "mine";
    // A plain file where a folder is wanted: no folder can be made beneath it, which forces the
    // "cannot make the folder" case.
    std::ofstream(root / "a_file") << "x";
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--balance", "0", "--out", (root / "n").string()}, "--balance must be a whole number of players, at least 1"},
        {{"--balance", "2", "--jobs", "0", "--out", (root / "n").string()}, "--jobs must be a whole number from 1 to 256"},
        {{"--balance", "2", "--out", (root / "taken").string()}, "already exists"},
        {{"--balance", "2", "--out", (root / "a_file" / "inside").string()}, "cannot make the folder"},
        {{"--balance", "2"}, "give it with --out DIR"},
        {{"--balance", "2", "--shard", "2/2", "--out", (root / "n").string()}, "I/N with I from 0 to N-1"},
        {{"--merge", (root / "taken").string(), "--out", (root / "n").string()}, "is not the folder of a study's shard"},
    };
    // Several cases name the same output folder n, so the one check after the loop covers them
    // all: if any had created it before refusing, it would still be there.
    for (const auto& c : cases) {
        const Ran r = tarnhollow(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(slurp(root / "taken" / "keep.txt"), "mine");
    // The refused study must not have added its tables beside the file that was already in the
    // folder.
    EXPECT_FALSE(fs::exists(root / "taken" / "levels.csv"));
    EXPECT_FALSE(fs::exists(root / "n"));
}

} // namespace
} // namespace th
