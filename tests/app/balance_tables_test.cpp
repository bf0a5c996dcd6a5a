// The tables and statistics of a study's reports: fields that need it are quoted and read back as
// written, and the confidence intervals of a comparison are the published ones.
#include "app/balance_compare.h"
#include "app/balance_report.h"
#include "app/csv_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace th {
namespace {

TEST(CsvText, FieldsThatNeedItAreQuotedAndReadBackAsWritten) {
    const struct {
        std::string text, written;
    } cases[] = {
        {"Scout Pistol", "Scout Pistol"},
        {"Hollow \"Long\" Rifle", "\"Hollow \"\"Long\"\" Rifle\""},
        {"a,b", "\"a,b\""},
        {"two\nlines", "\"two\nlines\""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CsvText::field(c.text), c.written) << c.text;
        // The text stands first and last with a plain field between, so a quote that ran on over a
        // comma or over the line's end would change the fields read back. Empty text must come
        // back as an empty field and not vanish.
        const auto back = CsvText::split(CsvText::record({c.text, "400", c.text}));
        ASSERT_TRUE(back) << c.written;
        EXPECT_EQ(*back, (std::vector<std::string>{c.text, "400", c.text})) << c.written;
    }
    EXPECT_EQ(CsvText::record({"a", "b"}), "a,b\r\n");
}

// Three ways to break quoting: a quote never closed, a quote inside a field that did not open with
// one, and text after the closing quote. Each gives no record at all, not a best guess.
TEST(CsvText, BrokenRecordsAreRefused) {
    for (const char* line : {"\"open,1", "a\"b,1", "\"closed\"x,1"})
        EXPECT_FALSE(CsvText::split(line)) << line;
    // The line's end belongs to no field, so the last one is "3", and the empty middle field keeps
    // its place.
    EXPECT_EQ(CsvText::split("1,,3\r\n"), (std::vector<std::string>{"1", "", "3"}));
}

TEST(BalanceRow, ReadsBackWhatItWritesAndRefusesOtherLines) {
    BalanceRow r;
    r.player = 7, r.played = 3, r.level = 2, r.won = false, r.died = true, r.kills = 4,
    r.coins_earned = 20;
    r.coins_spent = 120, r.items_used = 1, r.seconds = 63.25, r.coins = 80;
    // csv() gives the row without a line end, so one is added here to show that parse() takes a
    // line as it stands in the file.
    const std::optional<BalanceRow> back = BalanceRow::parse(r.csv() + "\r\n");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->csv(), r.csv());
    EXPECT_TRUE(back->died);
    // In order: a died flag that is neither 0 nor 1, a result that is neither won nor lost, ten
    // fields where a row has eleven, and seconds that are not a finite number.
    for (const char* bad : {"7,3,2,lost,2,4,20,120,1,63.25,80", "7,3,2,drawn,0,4,20,120,1,63.25,80",
                            "7,3,2,won,0,4,20,120,1,63.25", "7,3,2,won,0,4,20,120,1,nan,80"})
        EXPECT_FALSE(BalanceRow::parse(bad)) << bad;
}

TEST(BalanceCompare, IntervalsAreThePublishedOnes) {
    // Newcombe (1998), table II: 56/70 against 48/80 gives 0.2 (0.0524 to 0.3339).
    const Change p = BalanceCompare::proportion_change(48, 80, 56, 70);
    // Wins and plays of the first side come first, and the result is in percentage points: 80%
    // less 60% is +20.
    EXPECT_NEAR(p.change, 20.0, 1e-9);
    EXPECT_NEAR(p.low, 5.24, 0.01);
    EXPECT_NEAR(p.high, 33.39, 0.01);
    EXPECT_TRUE(p.significant());
    // Newcombe's 9/10 against 3/10: 0.6 (0.1705 to 0.8090).
    const Change small = BalanceCompare::proportion_change(3, 10, 9, 10);
    EXPECT_NEAR(small.low, 17.05, 0.01);
    EXPECT_NEAR(small.high, 80.90, 0.01);
    // Every play won on both sides: no change, and an interval around it, not a point.
    const Change all = BalanceCompare::proportion_change(40, 40, 40, 40);
    EXPECT_EQ(all.change, 0.0);
    EXPECT_LT(all.low, 0.0);
    EXPECT_GT(all.high, 0.0);
    EXPECT_FALSE(all.significant());

    // Welch: means 20 and 25, variances 10 and 40, 10 plays each: 5 +- t(13.2) * sqrt(5) = 5
    // +- 4.82.
    std::vector<double> a, b;
    // Half the values lie 3 below the mean and half 3 above, so the squared deviations sum to 90,
    // and 90 / 9 gives the sample variance of 10. With 6 in place of 3 it is 360 / 9 = 40.
    for (int i = 0; i < 10; ++i) {
        a.push_back(20.0 + (i % 2 ? 1 : -1) * 3.0);
        b.push_back(25.0 + (i % 2 ? 1 : -1) * 6.0);
    }
    const Change m = BalanceCompare::mean_change(a, b);
    EXPECT_NEAR(m.change, 5.0, 1e-9);
    EXPECT_NEAR(m.high - m.change, 4.81, 0.03);
    EXPECT_TRUE(m.significant());
    const Change same = BalanceCompare::mean_change(a, a);
    EXPECT_FALSE(same.significant());
    // A sample variance divides by n - 1, which is 0 here.
    EXPECT_FALSE(BalanceCompare::mean_change({1.0}, {2.0}).known)
        << "one play a side tells no interval";
}

TEST(BalanceReport, NoRowsIsSaidAsSuchNotAsAMissingPlotter) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tarnhollow-empty-report";
    // The folder's name is fixed, so files left by an earlier run that stopped halfway would
    // otherwise be found by the checks below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ostringstream err;
    std::string error;
    // A report without rows still succeeds: the notice goes to the err stream, while error is for
    // a report that failed.
    ASSERT_TRUE(BalanceReport::write_report(
        folder, {}, ReportSetup{"empty", "", {{"Scout Pistol", 0}}, {}, {}}, err, error))
        << error;
    EXPECT_NE(err.str().find("no level was played to its end, so there is nothing to plot"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(err.str().find("gnuplot"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(folder / "plots.gp"));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace th
