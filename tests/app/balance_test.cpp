// Balancing studies through the real program: the report's tables agree with every level played,
// shards merged give the same report as one run, and mistakes end with one line and status 2
// without touching anything.
#include "app/balance_report.h"
#include "app/bot_profile.h"
#include "app/program_run.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "app/balance_study.h"
#include "platform/app/game_data.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace th {
namespace {

using namespace th::testing;

class BalanceTest : public ::testing::Test {
  protected:
    Folder dir;
    // Another name for the path inside dir, which is declared first and lives as long as the
    // fixture does.
    const fs::path& root = dir.path;
    // The qualified name is needed: a plain tarnhollow here would find this member and not the
    // helper of the same name. Inside th, testing means th::testing, which is why the fixture's
    // base is written ::testing::Test.
    Ran tarnhollow(const std::vector<std::string>& args) { return testing::tarnhollow(args, root); }
    /// A designer's copy of the game's data in `name`, with `from` replaced by `to` in `file`.
    fs::path changed_data(const std::string& name, const std::string& file, const std::string& from,
                          const std::string& to) {
        const fs::path data = root / name;
        fs::copy(game_data_dir(), data, fs::copy_options::recursive);
        std::string text = slurp(data / file);
        // Only the first match is replaced, so `from` must be text whose first place in the file
        // is the one meant.
        const size_t at = text.find(from);
        // An ASSERT cannot be used in a function that returns a value, so the test goes on after a
        // failure, and the next line must guard the replacement itself.
        EXPECT_NE(at, std::string::npos) << from << " is not in the shipped " << file;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the program is started on it.
        std::ofstream(data / file, std::ios::binary | std::ios::trunc) << text;
        return data;
    }
};

/// The number of times `part` is in `text`.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search goes on one character after each match, so overlapping matches would count too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(BalanceTest, EveryLevelPlayedAddsUpToTheSummary) {
    const Ran r = tarnhollow(
        {"--balance", "20", "--levels", "3", "--seed", "11", "--out", (root / "study").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<BalanceRow> rows;
    std::string error;
    ASSERT_TRUE(BalanceReport::read_rows(root / "study", rows, error)) << error;
    ASSERT_EQ(rows.size(), 60u) << "20 players, 3 levels each";
    std::map<int, std::pair<int, int>> plays_wins;
    std::map<int, int> per_player;
    // The totals are counted again from the single rows, plays in first and wins in second, so
    // that the summary is checked against something it did not produce.
    for (const BalanceRow& row : rows) {
        plays_wins[row.level].first += 1;
        plays_wins[row.level].second += row.won ? 1 : 0;
        ++per_player[row.player];
    }
    EXPECT_EQ(per_player.size(), 20u);
    std::ifstream summary(root / "study" / "summary.csv");
    std::string line;
    // The first line holds the column names and is dropped, as in the other tables read below.
    std::getline(summary, line);
    int levels = 0;
    while (std::getline(summary, line)) {
        int level = 0, plays = 0, wins = 0;
        // Only the first three columns are read. A return of 3 means all of them were numbers, and
        // whatever follows on the line is ignored.
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%d", &level, &plays, &wins), 3) << line;
        EXPECT_EQ(plays, plays_wins[level].first) << "level " << level;
        EXPECT_EQ(wins, plays_wins[level].second) << "level " << level;
        ++levels;
    }
    // Together with the checks in the loop this catches a level left out of the summary, which
    // makes the count too small, and a level listed twice, which makes it too large.
    EXPECT_EQ(levels, static_cast<int>(plays_wins.size()));
    for (const char* file : {"index.html", "coins.png", "win_rate.png", "time.png", "coins.csv",
                             "weapons.csv", "bands.csv", "players.csv"})
        EXPECT_TRUE(fs::exists(root / "study" / file)) << file;
    EXPECT_NE(slurp(root / "study" / "index.html").find("<img src=\"win_rate.png\""),
              std::string::npos);
    // The study says how its players' skills were drawn.
    for (const char* file : {"index.html", "study.txt"})
        EXPECT_NE(slurp(root / "study" / file).find("Beta(2, 2) from 0 (novice) to 1 (expert)"),
                  std::string::npos)
            << file;
    // One summary line ends the study; no --jobs: one worker per core.
    EXPECT_EQ(occurrences(r.err, "\n"), 1u) << r.err;
    // rfind with position 0 can match only at the very start, so this asks that the text begins
    // with these words.
    EXPECT_EQ(r.err.rfind("balance: 60 levels by 20 players in ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(fmt::format("on {} workers at a time", BalanceStudy::cores())),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("report in " + (root / "study" / "index.html").string()),
              std::string::npos)
        << r.err;
    // Every player's band is its skill's, and the band table adds up to the levels played.
    std::map<int, std::string> band;
    std::ifstream players(root / "study" / "players.csv");
    std::getline(players, line);
    while (std::getline(players, line)) {
        int player = 0;
        float skill = 0;
        // Fifteen letters at most are read into sixteen characters, which leaves room for the
        // closing null.
        char name[16] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%f,%15[a-z]", &player, &skill, name), 3) << line;
        // The skill is cut into quarters: 0.6 * 4 = 2.4 gives band 2. A skill of exactly 1 would
        // give 4, one past the last band, so the index is held at 3.
        EXPECT_STREQ(name, BotProfile::bands[std::min(3, static_cast<int>(skill * 4))]) << line;
        band[player] = name;
    }
    EXPECT_EQ(band.size(), 20u);
    std::map<std::string, int> plays_per_band, rows_per_band;
    // A player absent from players.csv would be counted here under an empty name, which no line of
    // bands.csv can supply, so the comparison at the end would fail.
    for (const BalanceRow& row : rows)
        ++rows_per_band[band[row.player]];
    std::ifstream bands(root / "study" / "bands.csv");
    std::getline(bands, line);
    while (std::getline(bands, line)) {
        char name[16] = {};
        int level = 0, plays = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%15[a-z],%d,%d", name, &level, &plays), 3) << line;
        // A band has its plays spread over lines for different levels, so they are summed by name.
        plays_per_band[name] += plays;
    }
    // The maps must have the same names as well as the same counts: a band listed with no plays
    // would be an entry of 0 on one side only and fail.
    EXPECT_EQ(plays_per_band, rows_per_band);
}

TEST(BalanceProgress, TheBarShowsTheLevelsPlayedAndTheTimeLeftAtThePaceSoFar) {
    // The bar has 30 cells, and the filled ones are rounded down: 25 of 100 is 7.5 cells and shows
    // 7, and 99 of 100 shows 29, so only a finished study fills it. The time left is the time gone
    // times levels left over levels done: 30 s * 75 / 25 = 90 s, shown as 1:30. With no level done
    // there is no pace, hence the dashes. Minutes do not turn into hours: 3725 s is 62:05.
    const struct {
        size_t done, total;
        int players;
        double seconds;
        const char* line;
    } cases[] = {
        {0, 100, 0, 0.4,
         "[..............................] 0/100 levels, 0 players done, 0:00 gone, -:-- left"},
        {25, 100, 2, 30.0,
         "[#######.......................] 25/100 levels, 2 players done, 0:30 gone, 1:30 left"},
        {50, 100, 5, 65.0,
         "[###############...............] 50/100 levels, 5 players done, 1:05 gone, 1:05 left"},
        {99, 100, 9, 99.0,
         "[#############################.] 99/100 levels, 9 players done, 1:39 gone, 0:01 left"},
        {100, 100, 10, 3725.0,
         "[##############################] 100/100 levels, 10 players done, 62:05 gone, 0:00 left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BalanceStudy::progress_line(c.done, c.total, c.players, c.seconds), c.line);
}

TEST_F(BalanceTest, TheReportRedrawsFromItsOwnFolderWhereverItIsMoved) {
    const fs::path study = root / "study";
    ASSERT_EQ(
        tarnhollow({"--balance", "4", "--levels", "2", "--jobs", "2", "--out", study.string()})
            .status,
        0);
    const std::string plot = slurp(study / "plots.gp");
    // A full path written into the script would still point at the old place after the move.
    EXPECT_EQ(plot.find(root.string()), std::string::npos) << "plots.gp names no folder:\n" << plot;
    // Every weapon's price is a line on the coins plot, and the levels are counted in whole
    // numbers.
    for (const char* line :
         {"'Scout Pistol (0)'", "'Tarn Breaker (2000)'", "set xtics 1 format '%.0f'",
          "set format y '%.0f%%'", "set format y '%.1f'", "'coins held'"})
        EXPECT_NE(plot.find(line), std::string::npos) << line;
    fs::rename(study, root / "moved");
    // The plots drawn by the study are deleted first, so finding them afterwards proves that the
    // script drew them again in the new place.
    for (const char* png : {"coins.png", "win_rate.png", "time.png"})
        fs::remove(root / "moved" / png);
    ASSERT_TRUE(BalanceReport::run_gnuplot(root / "moved", "plots.gp"));
    for (const char* png : {"coins.png", "win_rate.png", "time.png"})
        EXPECT_TRUE(fs::exists(root / "moved" / png)) << png;
}

TEST_F(BalanceTest, AWeaponsNameReadsBackAsItselfInACsvReader) {
    // The backslashes are escaped once for C++ and once for TOML, so the weapon's name is Hollow
    // "Long" Rifle, mk 2. It holds both quotes and a comma, either of which would break a table
    // written without quoting.
    const fs::path data = changed_data("data", "shop.toml", "name = \"Hollow Rifle\"",
                                       "name = \"Hollow \\\"Long\\\" Rifle, mk 2\"");
    ASSERT_EQ(tarnhollow({"--game-data", data.string(), "--balance", "2", "--levels", "1", "--out",
                          (root / "study").string()})
                  .status,
              0);
    // The shell's own complaint is discarded, and a status other than 0 skips the test rather than
    // failing it on a machine without Python.
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3 to read the table with";
    // An independent reader is used, so that a mistake shared by the program's own writer and
    // reader cannot hide. It prints the first field of the fourth record, and newline='' leaves
    // the line ends to the csv module.
    const std::string read = "python3 -c \"import csv,sys; print([r[0] for r in "
                             "csv.reader(open(sys.argv[1], newline=''))][3])\" " +
                             (root / "study" / "weapons.csv").string() + " > " +
                             (root / "name.txt").string();
    ASSERT_EQ(std::system(read.c_str()), 0);
    // The last line feed is the one print adds.
    EXPECT_EQ(slurp(root / "name.txt"), "Hollow \"Long\" Rifle, mk 2\n");
}

TEST_F(BalanceTest, BrokenDesignerTablesAreRefusedOnceBeforeAnyPlayerStarts) {
    // Each case gives a value of the wrong type. The expected words include the line number in the
    // shipped table, so adding or removing lines above that place means changing the number here.
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"levels.toml", "time = 110", "time = \"long\"", "levels.toml:49: time"},
        {"shop.toml", "price = 400", "price = \"dear\"", "shop.toml:42: weapon.price"},
        {"arenas.toml", "wall_height = 4", "wall_height = [4]", "arenas.toml:26: wall_height"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case needs a folder of its own, because fs::copy without an overwrite option fails
        // on files already there. n is raised here, so the first case uses data0 and study1.
        const fs::path data = changed_data("data" + std::to_string(n++), c.file, c.from, c.to);
        const fs::path out = root / ("study" + std::to_string(n));
        const Ran r = tarnhollow(
            {"--game-data", data.string(), "--balance", "6", "--jobs", "3", "--out", out.string()});
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // With six players on three workers, a check made by each player would repeat the message.
        // One line shows that it was made once for the whole study.
        EXPECT_EQ(occurrences(r.err, "\n"), 1u) << "said once:\n" << r.err;
        EXPECT_FALSE(fs::exists(out)) << "nothing is written for a study that cannot be played";
    }
}

TEST_F(BalanceTest, AComparisonMarksTheLevelsAChangeMoved) {
    const std::vector<std::string> study = {"--balance", "16", "--levels", "2",
                                            "--jobs",    "4",  "--seed",   "3"};
    // Both studies get the same players, levels and seed through this, so the game's data is the
    // only setting that differs between them.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = extra;
        a.insert(a.end(), study.begin(), study.end());
        return a;
    };
    ASSERT_EQ(tarnhollow(with({"--out", (root / "a").string()})).status, 0);
    // Three seconds on every level's clock: few players can clear the second level (the first, the
    // tutorial's one soldier, is over sooner).
    fs::path data = root / "short";
    fs::copy(game_data_dir(), data, fs::copy_options::recursive);
    std::string levels = slurp(data / "levels.toml");
    // All matches are replaced here, unlike in changed_data(). The 10 is the length of "time =
    // 110", and the loop ends because "time = 3" no longer holds the text searched for.
    for (size_t at; (at = levels.find("time = 110")) != std::string::npos;)
        levels.replace(at, 10, "time = 3");
    std::ofstream(data / "levels.toml", std::ios::binary | std::ios::trunc) << levels;
    ASSERT_EQ(
        tarnhollow(with({"--game-data", data.string(), "--out", (root / "b").string()})).status, 0);

    const Ran r = tarnhollow({"--compare", (root / "a").string(), (root / "b").string(), "--out",
                              (root / "ab").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(root / "ab" / "compare.csv");
    std::string line;
    std::getline(in, line);
    int rows = 0;
    while (std::getline(in, line)) {
        ++rows;
        int level = 0;
        double change = 0, low = 0, high = 0;
        char significant[4] = {};
        // The fields marked with * are read but neither stored nor counted, so 5 stands for the
        // level, the change, its two bounds and the yes or no.
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%*d,%*d,%*f,%*f,%lf,%lf,%lf,%3[a-z]", &level,
                              &change, &low, &high, significant),
                  5)
            << line;
        EXPECT_LE(low, change);
        EXPECT_GE(high, change);
        if (level != 2) continue;
        // The change is the second study less the first, so fewer wins under the short clock make
        // it negative.
        EXPECT_LT(change, -30) << line;
        EXPECT_STREQ(significant, "yes") << line;
    }
    EXPECT_EQ(rows, 2);
    for (const char* file : {"index.html", "win_rate.png", "time.png", "coins.png"})
        EXPECT_TRUE(fs::exists(root / "ab" / file)) << file;
    // The star is how the page marks a significant change, so at least one must be there.
    EXPECT_NE(slurp(root / "ab" / "index.html").find(" *</b>"), std::string::npos);

    // A study against itself changes nothing.
    const Ran same = tarnhollow({"--compare", (root / "a").string(), (root / "a").string(), "--out",
                                 (root / "aa").string()});
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_NE(same.err.find("2 levels compared, 0 with a significant change"), std::string::npos)
        << same.err;

    // Only whole studies of the same levels compare.
    ASSERT_EQ(
        tarnhollow({"--balance", "2", "--levels", "1", "--out", (root / "one").string()}).status,
        0);
    // The first of two shards holds only part of its study, which makes it the case for the
    // refusal about merging below.
    ASSERT_EQ(tarnhollow({"--balance", "2", "--levels", "2", "--shard", "0/2", "--out",
                          (root / "s").string()})
                  .status,
              0);
    // The other side is a sound study in every case, so each refusal comes from the folder given
    // here: another number of levels, a lone shard, and a folder that was never made.
    const struct {
        fs::path b;
        const char* says;
    } refused[] = {{root / "one", "the studies played different levels"},
                   {root / "s", "merge its shards first"},
                   {root / "nothing", "is not the folder of a study"}};
    for (const auto& c : refused) {
        const Ran no = tarnhollow(
            {"--compare", (root / "a").string(), c.b.string(), "--out", (root / "x").string()});
        EXPECT_EQ(no.status, 2) << c.says;
        EXPECT_NE(no.err.find(c.says), std::string::npos) << no.err;
        // All cases share this output folder, so one made by any of them would also show in those
        // after it.
        EXPECT_FALSE(fs::exists(root / "x"));
    }
}

TEST_F(BalanceTest, ShardsMergedGiveTheReportOfOneRun) {
    const std::vector<std::string> study = {"--balance", "6", "--levels", "2", "--seed", "5"};
    // The shared options come first here and the case's own after them, the other way round from
    // the comparison test. The program takes them in either order.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = study;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    // The whole study and the shards run with different numbers of workers, so the equality below
    // also shows that the results do not depend on how the work was shared out.
    ASSERT_EQ(tarnhollow(with({"--jobs", "3", "--out", (root / "whole").string()})).status, 0);
    ASSERT_EQ(tarnhollow(with({"--shard", "0/2", "--out", (root / "s0").string()})).status, 0);
    ASSERT_EQ(
        tarnhollow(with({"--shard", "1/2", "--jobs", "2", "--out", (root / "s1").string()})).status,
        0);
    // The shards are given in reverse, so the merge has to restore the players' order itself for
    // the files to match.
    const Ran merged = tarnhollow({"--merge", (root / "s1").string(), (root / "s0").string(),
                                   "--out", (root / "merged").string()});
    ASSERT_EQ(merged.status, 0) << merged.err;
    // The tables and study.txt are compared byte for byte. The pictures and the page are left out
    // of this comparison.
    for (const char* file :
         {"levels.csv", "summary.csv", "coins.csv", "weapons.csv", "players.csv", "study.txt"})
        EXPECT_EQ(slurp(root / "merged" / file), slurp(root / "whole" / file)) << file;
    // A shard is not a study of its own: half a study merged alone is refused.
    const Ran half =
        tarnhollow({"--merge", (root / "s0").string(), "--out", (root / "half").string()});
    EXPECT_EQ(half.status, 2);
    EXPECT_NE(half.err.find("1 of the study's 2 shards"), std::string::npos) << half.err;
    EXPECT_FALSE(fs::exists(root / "half"));
}

TEST_F(BalanceTest, TheRecipeForGnuParallelGivesTheReportOfOneRun) {
    if (std::system("parallel --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "GNU parallel is not installed";
    // The documented recipe, with ':' (this machine) for the ssh logins of the hosts.
    const std::string program = TARNHOLLOW_BINARY;
    // The cd makes the relative study/ paths fall inside the test's folder. parallel puts 0, 1 and
    // 2 in place of {}, giving shards 0/3, 1/3 and 2/3, and 8 players do not divide evenly among
    // them. The && lets the merge start only once all the shards have succeeded, and only then
    // does the shell expand shard-*.
    const std::string recipe = "cd " + root.string() +
                               " && parallel --sshlogin 2/:,2/: --jobs 1 --return study/shard-{} " +
                               "--cleanup " + program +
                               " --balance 8 --levels 2 --seed 4 --shard {}/3 --out study/shard-{} "
                               "::: 0 1 2 2>/dev/null && " +
                               program + " --merge study/shard-* --out study/report 2>/dev/null";
    ASSERT_EQ(std::system(recipe.c_str()), 0) << recipe;
    ASSERT_EQ(tarnhollow({"--balance", "8", "--levels", "2", "--seed", "4", "--out",
                          (root / "whole").string()})
                  .status,
              0);
    for (const char* file : {"levels.csv", "summary.csv", "bands.csv", "players.csv", "study.txt"})
        EXPECT_EQ(slurp(root / "study" / "report" / file), slurp(root / "whole" / file)) << file;
}

TEST_F(BalanceTest, MistakesEndWithOneLineAndOverwriteNothing) {
    // A folder with something in it and a plain file: the first must be left as it is, and no
    // folder can be made beneath the second.
    fs::create_directories(root / "taken");
    std::ofstream(root / "taken" / "keep.txt") << "mine";
    std::ofstream(root / "a_file") << "x";
    // Shard 2/2 is one past the end, since two shards are numbered 0 and 1. Several cases name the
    // same output n, which is never made beforehand.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--balance", "0", "--out", (root / "n").string()},
         "--balance must be a whole number of players, at least 1"},
        {{"--balance", "2", "--jobs", "0", "--out", (root / "n").string()},
         "--jobs must be a whole number from 1 to 256"},
        {{"--compare", (root / "taken").string(), "--out", (root / "n").string()}, "--compare"},
        {{"--compare", (root / "taken").string(), (root / "taken").string(), "--levels", "2",
          "--out", (root / "n").string()},
         "belong to a study"},
        {{"--balance", "2", "--out", (root / "taken").string()}, "already exists"},
        {{"--balance", "2", "--out", (root / "a_file" / "inside").string()},
         "cannot make the folder"},
        {{"--balance", "2"}, "give it with --out DIR"},
        {{"--balance", "2", "--shard", "2/2", "--out", (root / "n").string()},
         "I/N with I from 0 to N-1"},
        {{"--merge", (root / "taken").string(), "--out", (root / "n").string()},
         "is not the folder of a study's shard"},
    };
    for (const auto& c : cases) {
        const Ran r = tarnhollow(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Checked after all the cases, so this covers every one that was pointed at the folder.
    EXPECT_EQ(slurp(root / "taken" / "keep.txt"), "mine");
    EXPECT_FALSE(fs::exists(root / "taken" / "levels.csv"));
    // One check serves every case that named n, because nothing else in the test could have made
    // it.
    EXPECT_FALSE(fs::exists(root / "n"));
}

} // namespace
} // namespace th
