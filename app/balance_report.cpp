/*
 * Turns rows of played levels into a folder of CSV tables, plots and one web page, and carries the
 * rows to and from text. write_rows and read_rows pass them through levels.csv by way of csv() and
 * parse(), which must agree on the eleven fields. write_report sorts its own copy of the rows,
 * groups pointers into it and reduces the groups to counts and percentiles. The tables reach the
 * disk before gnuplot runs, because the plot script reads them by column number. The first file
 * that cannot be written ends the report, while a failed plot only leaves the pictures out.
 */
#include "app/balance_report.h"

#include "app/csv_text.h"
#include "platform/core/local_file.h"
#include "scenes/shop_data.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

// POSIX leaves this declaration to the program; run_gnuplot passes it on so that gnuplot sees the
// same environment as this process.
extern char** environ;

namespace th {

namespace {

/// The nearest-rank percentile `p` (0 to 100) of `v`, which must not be empty.
template <class T> T percentile(std::vector<T> v, double p) {
    // `v` came by value, so sorting it leaves the caller's list in its order.
    std::sort(v.begin(), v.end());
    // The rank counts from 1. Of 4 values, p = 50 gives rank 2 and p = 90 gives ceil(3.6) = 4, so
    // the result is a value that was really measured and the median of an even count is the lower
    // middle one.
    const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    // p = 0 would give rank 0; the clamp lifts it to the first value. With an empty `v` the
    // clamp's bounds would cross, hence the precondition.
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

std::string percent(int part, int whole) {
    // 100.0 comes first so that the division is not done in integers: 2 of 3 gives "66.7". A whole
    // of 0 gives "0.0" instead of dividing by zero.
    return fmt::format("{:.1f}", whole > 0 ? 100.0 * part / whole : 0.0);
}

// The figures of one group of rows, shared by the level table and both band tables. The
// percentiles are nearest-rank values, so the coin figures stay whole numbers.
struct LevelSummary {
    int level = 0, plays = 0, wins = 0, deaths = 0;
    int coins_p10 = 0, coins_median = 0, coins_p90 = 0;
    double time_p10 = 0, time_median = 0, time_p90 = 0;
};

// `list` must hold at least one row, since percentile needs a value. The callers keep to this by
// passing groups that came into being with their first row. `level` is only copied through as a
// label.
LevelSummary summarise(int level, const std::vector<const BalanceRow*>& list) {
    LevelSummary s;
    s.level = level;
    s.plays = static_cast<int>(list.size());
    std::vector<int> coins;
    std::vector<double> times;
    for (const BalanceRow* r : list) {
        s.wins += r->won ? 1 : 0;
        s.deaths += r->died ? 1 : 0;
        coins.push_back(r->coins_earned);
        times.push_back(r->seconds);
    }
    // percentile takes its list by value, so the same vector serves all three calls.
    s.coins_p10 = percentile(coins, 10), s.coins_median = percentile(coins, 50),
    s.coins_p90 = percentile(coins, 90);
    s.time_p10 = percentile(times, 10), s.time_median = percentile(times, 50),
    s.time_p90 = percentile(times, 90);
    return s;
}

/// The gnuplot lines that draw every weapon's price across the coins plot, labelled at its left.
std::string price_lines(const std::vector<WeaponPrice>& weapons) {
    // Heights use gnuplot's "first" coordinates, the units of the y axis, while "graph" runs from
    // 0 to 1 across the frame. A line therefore spans the plot whatever its x range is.
    std::string out;
    int n = 0;
    for (const WeaponPrice& w : weapons) {
        // The tag counts from 1, as gnuplot wants tags above zero, and a fresh one per weapon
        // keeps a later line from replacing an earlier one. Arrows and labels are numbered apart,
        // so one counter does for both.
        ++n;
        out += fmt::format("set arrow {} from graph 0, first {} to graph 1, first {} nohead dt 2 "
                           "lc rgb '#7f8c8d'\n",
                           n, w.price, w.price);
        out += fmt::format(
            "set label {} {} at graph 0.01, first {} offset 0,0.6 font ',9' tc rgb '#333333' "
            "front\n",
            n, BalanceReport::gnuplot_quoted(fmt::format("{} ({})", w.name, w.price)), w.price);
    }
    return out;
}

/// The plot clauses of one curve per skill band from bands.csv: column `column` against the level.
std::string band_curves(const std::vector<std::string>& bands, int column) {
    // Picked by the band's place in the list; a seventh band would start again at the first
    // colour.
    static const char* colours[] = {"#c0392b", "#e67e22", "#27ae60",
                                    "#2980b9", "#8e44ad", "#2c3e50"};
    // Each clause begins with a comma because the text is appended to a plot command that already
    // has a curve. Rows of other bands become 1/0, which gnuplot treats as undefined and does not
    // draw. Undefined points also break a line, so the curve relies on bands.csv keeping the rows
    // of one band together.
    std::string out;
    for (size_t b = 0; b < bands.size(); ++b)
        out += fmt::format(
            ", 'bands.csv' using 2:(strcol(1) eq {} ? ${} : 1/0) with linespoints lw 1.5 dt 3 "
            "lc rgb '{}' title {}",
            BalanceReport::gnuplot_quoted(bands[b]), column, colours[b % std::size(colours)],
            BalanceReport::gnuplot_quoted(bands[b]));
    return out;
}

} // namespace

std::string BalanceRow::csv() const {
    // The order must match csv_header and the indexes in parse(). Seconds are rounded to two
    // decimals, so a row that has been through text can differ slightly from the one that was
    // written.
    return fmt::format("{},{},{},{},{},{},{},{},{},{:.2f},{}", player, played, level,
                       won ? "won" : "lost", died ? 1 : 0, kills, coins_earned, coins_spent,
                       items_used, seconds, coins);
}

std::optional<BalanceRow> BalanceRow::parse(const std::string& line) {
    const std::optional<std::vector<std::string>> fields = CsvText::split(line);
    // The fields are checked from the outside in: first the split, then the count and the two
    // fixed-word columns, then the numbers.
    if (!fields) return std::nullopt;
    const std::vector<std::string>& f = *fields;
    if (f.size() != 11 || (f[3] != "won" && f[3] != "lost") || (f[4] != "0" && f[4] != "1"))
        return std::nullopt;
    try {
        BalanceRow r;
        size_t used = 0;
        // std::stoi stops at the first character that does not fit, so "12x" would pass as 12.
        // Comparing the used length with the field's length refuses it; the throw joins those that
        // stoi makes for text without a number or out of range.
        auto whole = [&used](const std::string& s) {
            const int v = std::stoi(s, &used);
            if (used != s.size()) throw std::invalid_argument(s);
            return v;
        };
        r.player = whole(f[0]);
        r.played = whole(f[1]);
        r.level = whole(f[2]);
        r.won = f[3] == "won";
        r.died = f[4] == "1";
        r.kills = whole(f[5]);
        r.coins_earned = whole(f[6]);
        r.coins_spent = whole(f[7]);
        r.items_used = whole(f[8]);
        r.seconds = std::stod(f[9], &used);
        // std::stod also reads "inf" and "nan", which would upset the sorting and the means later
        // on.
        if (used != f[9].size() || !std::isfinite(r.seconds)) return std::nullopt;
        r.coins = whole(f[10]);
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool BalanceReport::write_file(const std::filesystem::path& path, const std::string& text,
                               std::string& error) {
    // `error` is set only on failure, so a caller's string stays as it was after a successful
    // write.
    std::string why;
    if (replace_local_file(path, text, why)) return true;
    error = "cannot write " + why;
    return false;
}

std::string BalanceReport::html_escaped(std::string_view s) {
    std::string out;
    // Working character by character means the "&" of an entity just added is not escaped again.
    // Other bytes pass through unchanged, so UTF-8 names stay whole.
    for (const char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string BalanceReport::gnuplot_quoted(const std::string& text) {
    // Inside single quotes gnuplot takes backslashes literally, and a quote is written by doubling
    // it: it's becomes 'it''s'.
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

bool BalanceReport::run_gnuplot(const std::filesystem::path& folder, const std::string& script) {
    // The argument vector wants writable char pointers, so the words are kept in local strings
    // that live until the spawn has returned.
    std::string program = "gnuplot";
    std::string file = script;
    char* argv[] = {program.data(), file.data(), nullptr};
    // The actions run in the child in the order they are added: it changes to the folder, then
    // points its output and error streams at /dev/null. This process's own working directory does
    // not move.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself. Depending on the system, a missing program
    // shows here or as a child that exits with 127; both end as false.
    if (spawned != 0) return false;
    int status = 0;
    // A signal can interrupt the wait, in which case it is taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An ending by a signal counts as a failure, as does an exit code other than 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool BalanceReport::write_rows(const std::filesystem::path& folder, std::vector<BalanceRow> rows,
                               std::string& error) {
    // The sort makes the file independent of the order in which the rows were gathered; `rows` is
    // a copy, so the caller's order stays.
    std::sort(rows.begin(), rows.end());
    std::string text = std::string(csv_header) + CsvText::eol;
    for (const BalanceRow& r : rows)
        text += r.csv() + CsvText::eol;
    return write_file(folder / "levels.csv", text, error);
}

bool BalanceReport::read_rows(const std::filesystem::path& folder, std::vector<BalanceRow>& rows,
                              std::string& error) {
    const std::filesystem::path file = folder / "levels.csv";
    // A table of a million rows is some tens of MB.
    const LocalFileText read = read_local_file(file, 1024 * 1024 * 1024);
    std::istringstream in(read.text);
    std::string line;
    // The header must match in full, so a table with other columns is refused before its rows are
    // read. getline leaves the "\r" of a CRLF ending in place, hence the second form.
    if (!read || !std::getline(in, line) ||
        (line != csv_header && line != std::string(csv_header) + "\r")) {
        error = fmt::format("{} is not the levels table of a study", file.string());
        return false;
    }
    for (int n = 2; std::getline(in, line); ++n) {
        const std::optional<BalanceRow> r = BalanceRow::parse(line);
        if (!r) {
            error = fmt::format("{}:{}: not a row of the levels table", file.string(), n);
            return false;
        }
        // Rows are added as they are read, so after a failure `rows` still holds those before the
        // bad line.
        rows.push_back(*r);
    }
    return true;
}

std::vector<WeaponPrice> BalanceReport::shop_weapons() {
    std::vector<WeaponPrice> out;
    // The reason is dropped here, since a report without prices is still usable: it loses only the
    // weapons' rows and their lines in the coins plot.
    std::string error;
    if (const std::optional<ShopData> shop = load_shop_data(shop_data_file(), error))
        for (const ShopWeapon& w : shop->weapons)
            out.push_back({w.name, w.price});
    return out;
}

bool BalanceReport::write_report(const std::filesystem::path& folder,
                                 const std::vector<BalanceRow>& all, const ReportSetup& setup,
                                 std::ostream& err, std::string& error) {
    // The groups below hold pointers into this copy, so it must not be changed once it is sorted.
    // The sort also puts a player's rows in playing order, on which the search for the first
    // affordable level rests.
    std::vector<BalanceRow> rows = all;
    std::sort(rows.begin(), rows.end());
    const std::string eol = CsvText::eol;

    // Per level number.
    std::map<int, std::vector<const BalanceRow*>> by_level;
    for (const BalanceRow& r : rows)
        by_level[r.level].push_back(&r);
    // The map goes up by level number, so the summaries do too, and front() and back() later give
    // the range of the plots.
    std::vector<LevelSummary> levels;
    for (const auto& [level, list] : by_level)
        levels.push_back(summarise(level, list));
    std::string summary =
        "level,plays,wins,win_rate_percent,deaths,coins_p10,coins_median,coins_p90,seconds_p10,"
        "seconds_median,seconds_p90" +
        eol;
    for (const LevelSummary& s : levels)
        summary +=
            fmt::format("{},{},{},{},{},{},{},{},{:.1f},{:.1f},{:.1f}{}", s.level, s.plays, s.wins,
                        percent(s.wins, s.plays), s.deaths, s.coins_p10, s.coins_median,
                        s.coins_p90, s.time_p10, s.time_median, s.time_p90, eol);
    if (!write_file(folder / "summary.csv", summary, error)) return false;

    // Per skill band, per level and over all levels.
    std::map<std::pair<int, int>, std::vector<const BalanceRow*>> by_band_level;
    std::map<int, std::vector<const BalanceRow*>> by_band;
    // A set, because a player has a row for each level played but must count once among the band's
    // players.
    std::map<int, std::set<int>> band_players;
    for (const BalanceRow& r : rows)
        if (const auto b = setup.band_of_player.find(r.player); b != setup.band_of_player.end()) {
            by_band_level[{b->second, r.level}].push_back(&r);
            by_band[b->second].push_back(&r);
            band_players[b->second].insert(r.player);
        }
    std::string bands =
        "band,level,plays,wins,win_rate_percent,deaths_per_level,seconds_median" + eol;
    // The key sorts by band and then by level, which gives the unbroken run of rows per band that
    // band_curves needs. A band number outside setup.bands makes at() throw.
    for (const auto& [key, list] : by_band_level) {
        const LevelSummary s = summarise(key.second, list);
        bands += CsvText::field(setup.bands.at(key.first)) +
                 fmt::format(",{},{},{},{},{:.2f},{:.1f}{}", s.level, s.plays, s.wins,
                             percent(s.wins, s.plays), static_cast<double>(s.deaths) / s.plays,
                             s.time_median, eol);
    }
    if (!write_file(folder / "bands.csv", bands, error)) return false;
    std::string band_rows;
    for (const auto& [band, list] : by_band) {
        // The band's total covers all its levels, so the level number is a filler that is not
        // printed. Plays is at least 1 here, so the division below holds: 3 deaths in 4 plays give
        // 0.75.
        const LevelSummary s = summarise(0, list);
        band_rows += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}%</td><td>{:.2f}</"
                                 "td><td>{:.1f}</td></tr>\n",
                                 html_escaped(setup.bands.at(band)), band_players[band].size(),
                                 s.plays, percent(s.wins, s.plays),
                                 static_cast<double>(s.deaths) / s.plays, s.time_median);
    }

    // The balance over the levels each player played.
    std::map<int, std::vector<int>> balance_at;
    std::map<int, std::vector<const BalanceRow*>> by_player;
    for (const BalanceRow& r : rows) {
        // Grouped by how many levels the player had played, not by the level's number, so a
        // replayed level counts as a further step. The players column shows how many are behind
        // each step.
        balance_at[r.played].push_back(r.coins);
        by_player[r.player].push_back(&r);
    }
    std::string coins = "played,players,coins_held_p10,coins_held_median,coins_held_p90" + eol;
    for (const auto& [played, list] : balance_at)
        coins += fmt::format("{},{},{},{},{}{}", played, list.size(), percentile(list, 10),
                             percentile(list, 50), percentile(list, 90), eol);
    if (!write_file(folder / "coins.csv", coins, error)) return false;

    // Levels played until each weapon's price was in the purse.
    std::string afford = "weapon,price,players_affording,levels_median,levels_p90" + eol;
    std::vector<std::string> afford_rows;
    for (const WeaponPrice& w : setup.weapons) {
        std::vector<int> when;
        for (const auto& [player, list] : by_player)
            for (const BalanceRow* r : list)
                if (r->coins >= w.price) {
                    when.push_back(r->played);
                    break;
                }
        // Only players who reached the price are counted here. If 4 of 10 did, after 3, 5, 5 and 9
        // levels, the median is 5 and the 90th percentile 9. With none, the fields stay empty in
        // the CSV and show as "-" on the page.
        const std::string median = when.empty() ? "" : std::to_string(percentile(when, 50));
        const std::string p90 = when.empty() ? "" : std::to_string(percentile(when, 90));
        afford += CsvText::record(
            {w.name, std::to_string(w.price), std::to_string(when.size()), median, p90});
        afford_rows.push_back(
            fmt::format("<tr><td>{}</td><td>{}</td><td>{} of {}</td><td>{}</td><td>{}</td></tr>",
                        html_escaped(w.name), w.price, when.size(), by_player.size(),
                        median.empty() ? "-" : median, p90.empty() ? "-" : p90));
    }
    if (!write_file(folder / "weapons.csv", afford, error)) return false;

    // Plots, drawn inside the folder from its own tables, so the folder can be moved and redrawn.
    bool plotted = false;
    // The ranges below take the first and last entries of `levels` and `balance_at`, which exist
    // only when there is at least one row.
    if (rows.empty()) {
        err << "balance: no level was played to its end, so there is nothing to plot; the tables "
               "are written\n";
    } else {
        const int last_level = levels.back().level, first_level = levels.front().level;
        const int last_played = balance_at.rbegin()->first;
        // Room for the dearest weapon's line and for the richest players.
        int coins_top = 1;
        // The 90th percentile is the top edge of the shaded area, so single players above it do
        // not stretch the axis. With 1000 as the highest value, the tenth added below gives a
        // range up to 1101.
        for (const auto& [played, list] : balance_at)
            coins_top = std::max(coins_top, percentile(list, 90));
        for (const WeaponPrice& w : setup.weapons)
            coins_top = std::max(coins_top, w.price);
        // Half a step on either side keeps the end points off the frame and gives a single level
        // some width: level 3 alone gives 2.5 to 3.5.
        auto xrange = [](int from, int to) {
            return fmt::format("set xrange [{}:{}]\n", from - 0.5, std::max(to, from) + 0.5);
        };
        // Columns are named by number, so a change to the column order of a table must be made
        // here too. Settings carry over from plot to plot: the price lines are removed after the
        // first one, and the time plot keeps the level range set for the win rate.
        const std::string plot =
            "set terminal png size 1000,520\n"
            "set datafile separator ','\n"
            "set key autotitle columnhead\n"
            "set key outside right top box opaque\n"
            "set grid\n"
            "set xtics 1 format '%.0f'\nset mxtics 1\n"
            "set output 'coins.png'\n"
            "set title 'Coins held after each level played (grey lines: each weapon''s price)'\n"
            "set xlabel 'levels played'\nset ylabel 'coins held'\nset format y '%.0f'\n" +
            fmt::format("set yrange [0:{}]\n", static_cast<int>(coins_top * 1.1) + 1) +
            xrange(1, last_played) + price_lines(setup.weapons) +
            "plot 'coins.csv' using 1:3:5 with filledcurves lc rgb '#c8d6e5' title '10th to 90th "
            "percentile', "
            "'coins.csv' using 1:4 with linespoints lw 2 lc rgb '#34495e' title 'median'\n"
            "unset arrow\nunset label\nset autoscale y\n"
            "set output 'win_rate.png'\n"
            "set title 'Win rate per level'\nset xlabel 'level'\nset ylabel 'win rate'\n"
            "set yrange [0:105]\nset format y '%.0f%%'\n" +
            xrange(first_level, last_level) +
            "plot 'summary.csv' using 1:4 with linespoints lw 2.5 lc rgb '#34495e' title 'all "
            "players'" +
            band_curves(setup.bands, 5) +
            "\n"
            "set autoscale y\nset yrange [0:*]\n"
            "set output 'time.png'\n"
            "set title 'Time per level'\nset xlabel 'level'\nset ylabel 'seconds'\nset format y "
            "'%.1f'\n"
            "plot 'summary.csv' using 1:9:11 with filledcurves lc rgb '#f6d7a7' title '10th to "
            "90th percentile', "
            "'summary.csv' using 1:10 with linespoints lw 2.5 lc rgb '#34495e' title 'median'" +
            band_curves(setup.bands, 7) + "\n";
        // The script is saved before it is run and stays in the folder even when gnuplot fails, so
        // the plots can be drawn later.
        if (!write_file(folder / "plots.gp", plot, error)) return false;
        plotted = run_gnuplot(folder, "plots.gp");
        if (!plotted)
            err << "balance: gnuplot could not draw the plots (is it installed?); the tables are "
                   "written\n";
    }

    // Built from the same summaries as summary.csv, so the page and the table cannot differ in
    // their figures.
    std::string table;
    for (const LevelSummary& s : levels)
        table += fmt::format(
            "<tr><td>{}</td><td>{}</td><td>{}%</td><td>{}</td><td>{} / {} / {}</td><td>{:.1f} / "
            "{:.1f} / {:.1f}</td></tr>\n",
            s.level, s.plays, percent(s.wins, s.plays), s.deaths, s.coins_p10, s.coins_median,
            s.coins_p90, s.time_p10, s.time_median, s.time_p90);
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + html_escaped(setup.title) +
        "</title>\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
        "td,th{border:1px solid #aaa;padding:4px "
        "10px;text-align:right}</style></head><body>\n<h1>" +
        html_escaped(setup.title) + "</h1>\n";
    if (!setup.about.empty()) html += "<p>" + html_escaped(setup.about) + "</p>\n";
    // One flag stands for all three pictures, because a single gnuplot run draws them.
    if (plotted)
        html += "<p><img src=\"coins.png\" alt=\"coins held over the levels played\"></p>\n"
                "<p><img src=\"win_rate.png\" alt=\"win rate per level\"></p>\n"
                "<p><img src=\"time.png\" alt=\"time per level\"></p>\n";
    html += "<h2>Levels</h2>\n<table><tr><th>level</th><th>plays</th><th>won</th><th>deaths</"
            "th><th>coins earned "
            "(10th / median / 90th)</th><th>seconds (10th / median / 90th)</th></tr>\n" +
            table + "</table>\n";
    // Left out when no row belongs to a player with a band; bands.csv then holds just its header.
    if (!band_rows.empty())
        html += "<h2>Skill "
                "bands</h2>\n<table><tr><th>band</th><th>players</th><th>plays</th><th>won</th>"
                "<th>deaths per level</th><th>seconds (median)</th></tr>\n" +
                band_rows + "</table>\n";
    if (!afford_rows.empty()) {
        html += "<h2>Weapons</h2>\n<table><tr><th>weapon</th><th>price</th><th>players who could "
                "pay it</th>"
                "<th>levels played (median)</th><th>levels played (90th)</th></tr>\n";
        for (const std::string& r : afford_rows)
            html += r + "\n";
        html += "</table>\n";
    }
    // The links are relative, so they still work after the folder is moved. players.csv is not
    // written here; the study's code puts it in the folder before it asks for the report.
    html += "<p>Every level played: <a href=\"levels.csv\">levels.csv</a>; tables: <a "
            "href=\"summary.csv\">summary.csv</a>, "
            "<a href=\"bands.csv\">bands.csv</a>, <a href=\"coins.csv\">coins.csv</a>, <a "
            "href=\"weapons.csv\">weapons.csv</a>, "
            "<a href=\"players.csv\">players.csv</a>; plots redrawn with <code>gnuplot "
            "plots.gp</code> in this folder.</p>\n"
            "</body></html>\n";
    // The page comes last, so a report that stopped early at a failed write has no index.html from
    // this call.
    return write_file(folder / "index.html", html, error);
}

} // namespace th
