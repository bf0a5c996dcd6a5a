#pragma once
// The report of one balancing study against another of the same levels (a designer's change
// between them): per level the change in win rate, in time and in coins earned from study A to
// study B, each with its 95 % confidence interval, marked where the interval leaves out no change.
#include "app/balance_report.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace th {

/// A change from A to B and its 95 % confidence interval.
struct Change {
    double a = 0.0, b = 0.0;
    double change = 0.0, low = 0.0, high = 0.0;
    /// The interval could be told (enough plays on both sides).
    bool known = false;
    /// The interval leaves out 0.
    bool significant() const { return known && (low > 0.0 || high < 0.0); }
};

/// One level's changes from A to B.
struct LevelChange {
    int level = 0;
    int plays_a = 0, plays_b = 0;
    /// Win rate in percent; the change in percentage points.
    Change win_rate;
    /// Mean seconds and mean coins earned per play.
    Change seconds;
    Change coins;
};

class BalanceCompare {
  public:
    /// Writes the report of `b` against `a` (two whole studies' folders) into `out`, a new folder.
    /// Returns 0, or 2 (with one line on `err`) when a folder is not a whole study, the studies
    /// played different levels, or `out` exists or cannot be made.
    static int run(const std::filesystem::path& a, const std::filesystem::path& b,
                   const std::filesystem::path& out, std::ostream& err);
    /// The changes per level, for the levels both studies played.
    static std::vector<LevelChange> compare(const std::vector<BalanceRow>& a,
                                            const std::vector<BalanceRow>& b);
    /// Newcombe's interval for the difference of two proportions (wins of plays), in percentage
    /// points, B minus A.
    static Change proportion_change(int wins_a, int plays_a, int wins_b, int plays_b);
    /// Welch's interval for the difference of two means, B minus A.
    static Change mean_change(const std::vector<double>& a, const std::vector<double>& b);
};

} // namespace th
