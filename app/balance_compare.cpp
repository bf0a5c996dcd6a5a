/*
 * Compares two balance studies level by level and writes the outcome as a CSV table, a gnuplot
 * script and an HTML page. run() checks and reads both folders before it makes the output folder,
 * then compare() groups the rows by level and passes each level's samples to proportion_change()
 * for wins and to mean_change() for time and coins. Changes are B minus A throughout. The gnuplot
 * script finds its data by column number, so the CSV header, csv_cells() and change_plot() have to
 * agree on the column order.
 */
#include "app/balance_compare.h"

#include "app/balance_study.h"
#include "app/csv_text.h"

#include <fmt/format.h>

#include <cmath>
#include <map>

namespace th {

namespace {

constexpr double z95 = 1.959963984540054;

/// Wilson's score interval of a proportion.
std::pair<double, double> wilson(int wins, int plays) {
    // Needs plays above zero. The interval stays inside 0 to 1 and keeps a width even at the
    // extremes: 10 wins in 10 plays give about 0.722 to 1, where a plain normal interval would
    // shrink to a point.
    const double n = plays, p = wins / n, z2 = z95 * z95;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    return {centre - half, centre + half};
}

/// The 97.5th percentile of Student's t with `df` degrees of freedom (Cornish-Fisher expansion;
/// within 0.5 % from 3 degrees up).
double t975(double df) {
    // The correction terms shrink as df grows, so the result falls towards z95; 10 degrees give
    // about 2.228.
    const double z = z95, z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z;
    return z + (z3 + z) / (4 * df) + (5 * z5 + 16 * z3 + 3 * z) / (96 * df * df) +
           (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * df * df * df);
}

std::string cell(const Change& c, const char* unit, int decimals) {
    if (!c.known) return fmt::format("{:+.{}f}{}", c.change, decimals, unit);
    return fmt::format("{:+.{}f}{} ({:+.{}f} to {:+.{}f})", c.change, decimals, unit, c.low,
                       decimals, c.high, decimals);
}

// Writes six fields in a fixed order: a, b, change, low, high, significant. Unknown bounds become
// empty fields, so the later columns do not shift.
std::string csv_cells(const Change& c, int decimals) {
    const std::string low = c.known ? fmt::format("{:.{}f}", c.low, decimals) : "";
    const std::string high = c.known ? fmt::format("{:.{}f}", c.high, decimals) : "";
    return fmt::format("{:.{}f},{:.{}f},{:.{}f},{},{},{}", c.a, decimals, c.b, decimals, c.change,
                       decimals, low, high, c.significant() ? "yes" : "no");
}

/// The gnuplot lines of one change plot: every level's change with its interval, significant
/// ones in red, and the line of no change.
std::string change_plot(const char* png, const char* title, const char* ylabel, int column,
                        const char* format) {
    // Both series read the same rows, and 1/0 makes gnuplot skip the points that belong to the
    // other one. `column` is the change itself, followed by low, high and the yes/no field: for 6
    // the bounds are 7 and 8 and the filter is 9.
    return fmt::format(
        "set output '{}'\nset title '{}'\nset ylabel '{}'\nset format y '{}'\n"
        "plot 0 with lines lc rgb '#7f8c8d' dt 2 notitle, "
        "'compare.csv' using 1:(strcol({}) eq 'no' ? ${} : 1/0):{}:{} with yerrorbars pt 7 lc rgb "
        "'#34495e' title 'no clear change', "
        "'compare.csv' using 1:(strcol({}) eq 'yes' ? ${} : 1/0):{}:{} with yerrorbars pt 7 lc rgb "
        "'#c0392b' title 'significant (95 %)'\n",
        png, title, ylabel, format, column + 3, column, column + 1, column + 2, column + 3, column,
        column + 1, column + 2);
}

} // namespace

// Works in fractions and stores percentages, so the change is in percentage points. A side without
// plays returns early, before the divisions by its count.
Change BalanceCompare::proportion_change(int wins_a, int plays_a, int wins_b, int plays_b) {
    Change c;
    if (plays_a < 1 || plays_b < 1) return c;
    const double pa = static_cast<double>(wins_a) / plays_a,
                 pb = static_cast<double>(wins_b) / plays_b;
    const auto [la, ua] = wilson(wins_a, plays_a);
    const auto [lb, ub] = wilson(wins_b, plays_b);
    c.a = 100 * pa, c.b = 100 * pb, c.change = 100 * (pb - pa);
    // The difference is lowest when B is low and A is high, so this bound joins B's distance to
    // its lower limit with A's distance to its upper one; the next line does the reverse. For 5 of
    // 10 against 8 of 10 the change is +30 points, from about -10.7 to +60.0.
    c.low = 100 * (pb - pa - std::sqrt((pb - lb) * (pb - lb) + (ua - pa) * (ua - pa)));
    c.high = 100 * (pb - pa + std::sqrt((ub - pb) * (ub - pb) + (pa - la) * (pa - la)));
    c.known = true;
    return c;
}

// Compares means without assuming equal spread or equal sample sizes. An empty side returns before
// any mean is taken; a side with one value still gets its means and change, but returns before the
// interval and `known` are set.
Change BalanceCompare::mean_change(const std::vector<double>& a, const std::vector<double>& b) {
    Change c;
    auto mean_var = [](const std::vector<double>& v) {
        double m = 0;
        for (const double x : v)
            m += x;
        m /= static_cast<double>(v.size());
        double s = 0;
        for (const double x : v)
            s += (x - m) * (x - m);
        // Sample variance, divided by n - 1: 2, 4 and 6 have mean 4 and variance 8 / 2 = 4. A
        // single value gets 0 instead of 0 / 0.
        return std::pair{m, v.size() > 1 ? s / static_cast<double>(v.size() - 1) : 0.0};
    };
    if (a.empty() || b.empty()) return c;
    const auto [ma, va] = mean_var(a);
    const auto [mb, vb] = mean_var(b);
    c.a = ma, c.b = mb, c.change = mb - ma;
    if (a.size() < 2 || b.size() < 2) return c;
    const double na = static_cast<double>(a.size()), nb = static_cast<double>(b.size());
    // sa and sb are the squared standard errors of the two means. Variances 4 and 9 from 4 and 9
    // values give sa = sb = 1 and df = 4 / (1/3 + 1/8), about 8.7. When se is 0 that formula would
    // be 0 / 0, hence the fixed df; half is then 0 anyway.
    const double sa = va / na, sb = vb / nb, se = std::sqrt(sa + sb);
    // No spread on either side: the change is exactly what it is.
    const double df =
        se > 0 ? (sa + sb) * (sa + sb) / (sa * sa / (na - 1) + sb * sb / (nb - 1)) : 1e9;
    const double half = t975(std::max(df, 1.0)) * se;
    c.low = c.change - half, c.high = c.change + half;
    c.known = true;
    return c;
}

// The map keeps levels sorted, so the result is in ascending order; run() relies on this when it
// takes the plot's range from the first and last entries.
std::vector<LevelChange> BalanceCompare::compare(const std::vector<BalanceRow>& a,
                                                 const std::vector<BalanceRow>& b) {
    struct Side {
        int plays = 0, wins = 0;
        std::vector<double> seconds, coins;
    };
    std::map<int, std::pair<Side, Side>> levels;
    auto add = [](Side& s, const BalanceRow& r) {
        ++s.plays;
        s.wins += r.won ? 1 : 0;
        s.seconds.push_back(r.seconds);
        s.coins.push_back(r.coins_earned);
    };
    for (const BalanceRow& r : a)
        add(levels[r.level].first, r);
    // operator[] creates both sides of a level at once, so a level found in one study leaves the
    // other side at zero plays and is dropped below.
    for (const BalanceRow& r : b)
        add(levels[r.level].second, r);
    std::vector<LevelChange> out;
    for (const auto& [level, sides] : levels) {
        const auto& [sa, sb] = sides;
        if (sa.plays == 0 || sb.plays == 0) continue;
        LevelChange c;
        c.level = level;
        c.plays_a = sa.plays, c.plays_b = sb.plays;
        c.win_rate = proportion_change(sa.wins, sa.plays, sb.wins, sb.plays);
        c.seconds = mean_change(sa.seconds, sb.seconds);
        c.coins = mean_change(sa.coins, sb.coins);
        out.push_back(c);
    }
    return out;
}

// Problems with the inputs or with making the output folder return usage_error; a failed write
// after that returns incomplete. `err` also receives the closing summary of a successful run.
int BalanceCompare::run(const std::filesystem::path& a, const std::filesystem::path& b,
                        const std::filesystem::path& out, std::ostream& err) {
    BalanceOptions sa, sb;
    // The pairs hold pointers so that read_settings fills sa and sb themselves, not copies.
    for (const auto& [folder, o] : {std::pair{&a, &sa}, std::pair{&b, &sb}}) {
        if (!BalanceStudy::read_settings(*folder, *o)) {
            err << fmt::format("balance: {} is not the folder of a study\n", folder->string());
            return BalanceStudy::usage_error;
        }
        if (o->shards != 1) {
            err << fmt::format("balance: {} is shard {}/{} of a study; merge its shards first\n",
                               folder->string(), o->shard, o->shards);
            return BalanceStudy::usage_error;
        }
    }
    if (sa.levels != sb.levels) {
        err << fmt::format("balance: the studies played different levels ({} each in {}, {} each "
                           "in {}); a comparison "
                           "needs the same levels\n",
                           sa.levels, a.string(), sb.levels, b.string());
        return BalanceStudy::usage_error;
    }
    std::vector<BalanceRow> rows_a, rows_b;
    std::string error;
    // The second read is skipped when the first fails, so `error` keeps the message of the study
    // that failed.
    if (!BalanceReport::read_rows(a, rows_a, error) ||
        !BalanceReport::read_rows(b, rows_b, error)) {
        err << "balance: " << error << "\n";
        return BalanceStudy::usage_error;
    }
    // Made only after both studies have been read, so rejected input leaves no new folder behind.
    if (!BalanceStudy::make_new_folder(out, err)) return BalanceStudy::usage_error;
    const std::vector<LevelChange> changes = compare(rows_a, rows_b);

    const std::string eol = CsvText::eol;
    // Three leading columns and then six per measure put the changes in columns 6, 12 and 18, the
    // numbers passed to change_plot() below. A column added or moved here must be followed there.
    std::string csv =
        "level,plays_a,plays_b,"
        "win_rate_a_percent,win_rate_b_percent,win_rate_change_points,win_rate_low,win_rate_high,"
        "win_rate_significant,"
        "seconds_mean_a,seconds_mean_b,seconds_change,seconds_low,seconds_high,seconds_significant,"
        "coins_mean_a,coins_mean_b,coins_change,coins_low,coins_high,coins_significant" +
        eol;
    std::string table;
    // `text` goes into the page unescaped, so pass only formatted numbers and units, as the calls
    // below do.
    auto td = [](const Change& c, const std::string& text) {
        return c.significant() ? "<td class=\"sig\"><b>" + text + " *</b></td>"
                               : "<td>" + text + "</td>";
    };
    for (const LevelChange& c : changes) {
        csv += fmt::format("{},{},{},{},{},{}{}", c.level, c.plays_a, c.plays_b,
                           csv_cells(c.win_rate, 1), csv_cells(c.seconds, 1), csv_cells(c.coins, 1),
                           eol);
        table += fmt::format(
            "<tr><td>{}</td><td>{} / {}</td><td>{:.1f}% / {:.1f}%</td>{}<td>{:.1f} / {:.1f}</td>{}"
            "<td>{:.1f} / {:.1f}</td>{}</tr>\n",
            c.level, c.plays_a, c.plays_b, c.win_rate.a, c.win_rate.b,
            td(c.win_rate, cell(c.win_rate, " points", 1)), c.seconds.a, c.seconds.b,
            td(c.seconds, cell(c.seconds, " s", 1)), c.coins.a, c.coins.b,
            td(c.coins, cell(c.coins, "", 1)));
    }
    // Must be written before gnuplot runs, because the script reads compare.csv.
    if (!BalanceReport::write_file(out / "compare.csv", csv, error)) {
        err << "balance: " << error << "\n";
        return BalanceStudy::incomplete;
    }
    bool plotted = false;
    // Without a common level, front() and back() below would have no element to read. The run
    // still goes on to write a page with an empty table.
    if (changes.empty()) {
        err << "balance: the two studies have no level in common, so there is nothing to plot\n";
    } else {
        // Half a level of margin on each side keeps the outer points off the frame and gives a
        // single level a range with width: levels 1 to 20 give [0.5:20.5].
        const std::string plot =
            fmt::format("set terminal png size 1000,420\nset datafile separator ','\nset key "
                        "autotitle columnhead\n"
                        "set key outside right top box opaque\nset grid\nset xtics 1 format "
                        "'%.0f'\nset mxtics 1\n"
                        "set xlabel 'level'\nset xrange [{}:{}]\n",
                        changes.front().level - 0.5, changes.back().level + 0.5) +
            change_plot("win_rate.png", "Change in win rate, B against A (95 % intervals)",
                        "percentage points", 6, "%+.0f") +
            change_plot("time.png", "Change in mean time per level, B against A (95 % intervals)",
                        "seconds", 12, "%+.1f") +
            change_plot("coins.png",
                        "Change in mean coins earned per level, B against A (95 % intervals)",
                        "coins", 18, "%+.0f");
        if (!BalanceReport::write_file(out / "plots.gp", plot, error)) {
            err << "balance: " << error << "\n";
            return BalanceStudy::incomplete;
        }
        // A failed drawing is not a failed run: the page leaves the images out and the result is
        // still ok.
        plotted = BalanceReport::run_gnuplot(out, "plots.gp");
        if (!plotted)
            err << "balance: gnuplot could not draw the plots (is it installed?); the table is "
                   "written\n";
    }
    const std::string title =
        fmt::format("Study B ({}) against study A ({})", b.string(), a.string());
    // The title contains folder paths, which may hold characters such as & or <, so it is escaped
    // in both places.
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" +
        BalanceReport::html_escaped(title) +
        "</title>\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
        "td,th{border:1px solid #aaa;padding:4px 10px;text-align:right}td.sig{background:#fde2e2}"
        "</style></head><body>\n<h1>" +
        BalanceReport::html_escaped(title) + "</h1>\n";
    // The play counts are rows over all levels, including levels that compare() dropped because
    // the other study lacks them.
    html += fmt::format(
        "<p>{} levels each: {} plays in A, {} in B. Every change is B minus A with its 95 % "
        "confidence "
        "interval (win rate: Newcombe's interval for two proportions; time and coins: Welch's "
        "interval "
        "for two means). <b>*</b> marks a change whose interval leaves out no change.</p>\n",
        sa.levels, rows_a.size(), rows_b.size());
    if (plotted)
        html += "<p><img src=\"win_rate.png\" alt=\"change in win rate\"></p>\n"
                "<p><img src=\"time.png\" alt=\"change in time\"></p>\n"
                "<p><img src=\"coins.png\" alt=\"change in coins\"></p>\n";
    html +=
        "<table><tr><th>level</th><th>plays A / B</th><th>win rate A / "
        "B</th><th>change</th><th>seconds A / B "
        "(mean)</th><th>change</th><th>coins earned A / B (mean)</th><th>change</th></tr>\n" +
        table +
        "</table>\n<p>The table: <a href=\"compare.csv\">compare.csv</a>.</p>\n</body></html>\n";
    // Written last, since its content depends on whether the plots were drawn.
    if (!BalanceReport::write_file(out / "index.html", html, error)) {
        err << "balance: " << error << "\n";
        return BalanceStudy::incomplete;
    }
    err << fmt::format(
        "balance: {} levels compared, {} with a significant change; report in {}\n", changes.size(),
        [&] {
            // The || counts a level once, even when several of its measures changed significantly.
            int n = 0;
            for (const LevelChange& c : changes)
                n += c.win_rate.significant() || c.seconds.significant() || c.coins.significant();
            return n;
        }(),
        (out / "index.html").string());
    return BalanceStudy::ok;
}

} // namespace th
