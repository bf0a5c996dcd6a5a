#include "app/balance_report.h"

#include "scenes/shop_data.h"
#include "platform/core/local_file.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace th {

namespace {

/// The nearest-rank percentile `p` (0 to 100) of `v`, which must not be empty.
template <class T> T percentile(std::vector<T> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

bool write_file(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::string why;
    if (replace_local_file(path, text, why)) return true;
    error = "cannot write " + why;
    return false;
}

std::string html_escaped(std::string_view s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

/// A path inside a single-quoted gnuplot string (a quote is written twice).
std::string gnuplot_quoted(const std::filesystem::path& p) {
    std::string out = "'";
    for (const char c : p.string()) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

/// Runs gnuplot on `script` (an argument vector, never a shell); false when it cannot or fails.
bool run_gnuplot(const std::filesystem::path& script) {
    std::string program = "gnuplot";
    std::string file = script.string();
    char* argv[] = {program.data(), file.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct LevelSummary {
    int level = 0, plays = 0, wins = 0;
    int coins_p10 = 0, coins_median = 0, coins_p90 = 0;
    double time_p10 = 0, time_median = 0, time_p90 = 0;
};

struct BalanceAt {
    int played = 0, players = 0;
    int p10 = 0, median = 0, p90 = 0;
};

} // namespace

std::string BalanceRow::csv() const {
    return fmt::format("{},{},{},{},{},{},{},{},{:.2f},{}", player, played, level, won ? "won" : "lost", kills,
                       coins_earned, coins_spent, items_used, seconds, coins);
}

std::optional<BalanceRow> BalanceRow::parse(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string part; std::getline(in, part, ',');) f.push_back(part);
    if (f.size() != 10 || (f[3] != "won" && f[3] != "lost")) return std::nullopt;
    try {
        BalanceRow r;
        size_t used = 0;
        auto whole = [&used](const std::string& s) {
            const int v = std::stoi(s, &used);
            if (used != s.size()) throw std::invalid_argument(s);
            return v;
        };
        r.player = whole(f[0]);
        r.played = whole(f[1]);
        r.level = whole(f[2]);
        r.won = f[3] == "won";
        r.kills = whole(f[4]);
        r.coins_earned = whole(f[5]);
        r.coins_spent = whole(f[6]);
        r.items_used = whole(f[7]);
        r.seconds = std::stod(f[8], &used);
        if (used != f[8].size() || !std::isfinite(r.seconds)) return std::nullopt;
        r.coins = whole(f[9]);
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool BalanceReport::write_rows(const std::filesystem::path& folder, std::vector<BalanceRow> rows, std::string& error) {
    std::sort(rows.begin(), rows.end());
    std::string text = std::string(csv_header) + "\n";
    for (const BalanceRow& r : rows) text += r.csv() + "\n";
    return write_file(folder / "levels.csv", text, error);
}

bool BalanceReport::read_rows(const std::filesystem::path& folder, std::vector<BalanceRow>& rows, std::string& error) {
    const std::filesystem::path file = folder / "levels.csv";
    // A table of a million rows is some tens of MB.
    const LocalFileText read = read_local_file(file, 1024 * 1024 * 1024);
    std::istringstream in(read.text);
    std::string line;
    if (!read || !std::getline(in, line) || line != csv_header) {
        error = fmt::format("{} is not the levels table of a study", file.string());
        return false;
    }
    for (int n = 2; std::getline(in, line); ++n) {
        const std::optional<BalanceRow> r = BalanceRow::parse(line);
        if (!r) {
            error = fmt::format("{}:{}: not a row of the levels table", file.string(), n);
            return false;
        }
        rows.push_back(*r);
    }
    return true;
}

std::vector<WeaponPrice> BalanceReport::shop_weapons() {
    std::vector<WeaponPrice> out;
    std::string error;
    if (const std::optional<ShopData> shop = load_shop_data(shop_data_file(), error))
        for (const ShopWeapon& w : shop->weapons) out.push_back({w.name, w.price});
    return out;
}

bool BalanceReport::write_report(const std::filesystem::path& folder, const std::vector<BalanceRow>& all,
                                 const std::vector<WeaponPrice>& weapons, const std::string& title, std::ostream& err,
                                 std::string& error) {
    std::vector<BalanceRow> rows = all;
    std::sort(rows.begin(), rows.end());

    // Per level number.
    std::map<int, std::vector<const BalanceRow*>> by_level;
    for (const BalanceRow& r : rows) by_level[r.level].push_back(&r);
    std::vector<LevelSummary> levels;
    for (const auto& [level, list] : by_level) {
        LevelSummary s;
        s.level = level;
        s.plays = static_cast<int>(list.size());
        std::vector<int> coins;
        std::vector<double> times;
        for (const BalanceRow* r : list) {
            s.wins += r->won ? 1 : 0;
            coins.push_back(r->coins_earned);
            times.push_back(r->seconds);
        }
        s.coins_p10 = percentile(coins, 10), s.coins_median = percentile(coins, 50), s.coins_p90 = percentile(coins, 90);
        s.time_p10 = percentile(times, 10), s.time_median = percentile(times, 50), s.time_p90 = percentile(times, 90);
        levels.push_back(s);
    }
    std::string summary = "level,plays,wins,win_rate,coins_p10,coins_median,coins_p90,seconds_p10,seconds_median,seconds_p90\n";
    for (const LevelSummary& s : levels)
        summary += fmt::format("{},{},{},{:.3f},{},{},{},{:.1f},{:.1f},{:.1f}\n", s.level, s.plays, s.wins,
                               static_cast<double>(s.wins) / s.plays, s.coins_p10, s.coins_median, s.coins_p90,
                               s.time_p10, s.time_median, s.time_p90);
    if (!write_file(folder / "summary.csv", summary, error)) return false;

    // The balance over the levels each player played.
    std::map<int, std::vector<int>> balance_at;
    std::map<int, std::vector<const BalanceRow*>> by_player;
    for (const BalanceRow& r : rows) {
        balance_at[r.played].push_back(r.coins);
        by_player[r.player].push_back(&r);
    }
    std::string coins = "played,players,coins_p10,coins_median,coins_p90\n";
    for (const auto& [played, list] : balance_at)
        coins += fmt::format("{},{},{},{},{}\n", played, list.size(), percentile(list, 10), percentile(list, 50),
                             percentile(list, 90));
    if (!write_file(folder / "coins.csv", coins, error)) return false;

    // Levels played until each weapon's price was in the purse.
    std::string afford = "weapon,price,players_affording,levels_median,levels_p90\n";
    std::vector<std::string> afford_rows;
    for (const WeaponPrice& w : weapons) {
        std::vector<int> when;
        for (const auto& [player, list] : by_player)
            for (const BalanceRow* r : list)
                if (r->coins >= w.price) {
                    when.push_back(r->played);
                    break;
                }
        const std::string median = when.empty() ? "" : std::to_string(percentile(when, 50));
        const std::string p90 = when.empty() ? "" : std::to_string(percentile(when, 90));
        afford += fmt::format("\"{}\",{},{},{},{}\n", w.name, w.price, when.size(), median, p90);
        afford_rows.push_back(fmt::format("<tr><td>{}</td><td>{}</td><td>{} of {}</td><td>{}</td><td>{}</td></tr>",
                                          html_escaped(w.name), w.price, when.size(), by_player.size(),
                                          median.empty() ? "-" : median, p90.empty() ? "-" : p90));
    }
    if (!write_file(folder / "weapons.csv", afford, error)) return false;

    // Plots.
    const std::string plot = fmt::format(
        "set terminal png size 900,480\n"
        "set datafile separator ','\n"
        "set key autotitle columnhead\n"
        "set grid\n"
        "set output {coins_png}\n"
        "set title 'Coins over the levels played'\nset xlabel 'levels played'\nset ylabel 'coins'\n"
        "plot {coins} using 1:3:5 with filledcurves lc rgb '#c8d6e5' title '10th to 90th percentile', "
        "{coins} using 1:4 with linespoints lw 2 title 'median'\n"
        "set output {win_png}\n"
        "set title 'Win rate per level'\nset xlabel 'level'\nset ylabel 'win rate'\nset yrange [0:1]\n"
        "plot {summary} using 1:4 with linespoints lw 2 title 'win rate'\n"
        "set autoscale y\n"
        "set output {time_png}\n"
        "set title 'Time per level'\nset xlabel 'level'\nset ylabel 'seconds'\n"
        "plot {summary} using 1:8:10 with filledcurves lc rgb '#f6d7a7' title '10th to 90th percentile', "
        "{summary} using 1:9 with linespoints lw 2 title 'median'\n",
        fmt::arg("coins_png", gnuplot_quoted(folder / "coins.png")), fmt::arg("coins", gnuplot_quoted(folder / "coins.csv")),
        fmt::arg("win_png", gnuplot_quoted(folder / "win_rate.png")),
        fmt::arg("summary", gnuplot_quoted(folder / "summary.csv")),
        fmt::arg("time_png", gnuplot_quoted(folder / "time.png")));
    if (!write_file(folder / "plots.gp", plot, error)) return false;
    const bool plotted = run_gnuplot(folder / "plots.gp");
    if (!plotted) err << "balance: gnuplot could not draw the plots (is it installed?); the tables are written\n";

    std::string table;
    for (const LevelSummary& s : levels)
        table += fmt::format("<tr><td>{}</td><td>{}</td><td>{:.0f}%</td><td>{} / {} / {}</td><td>{:.0f} / {:.0f} / "
                             "{:.0f}</td></tr>\n",
                             s.level, s.plays, 100.0 * s.wins / s.plays, s.coins_p10, s.coins_median, s.coins_p90,
                             s.time_p10, s.time_median, s.time_p90);
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + html_escaped(title) +
                       "</title>\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
                       "td,th{border:1px solid #aaa;padding:4px 10px;text-align:right}</style></head><body>\n<h1>" +
                       html_escaped(title) + "</h1>\n";
    if (plotted)
        html += "<p><img src=\"coins.png\" alt=\"coins over the levels played\"></p>\n"
                "<p><img src=\"win_rate.png\" alt=\"win rate per level\"></p>\n"
                "<p><img src=\"time.png\" alt=\"time per level\"></p>\n";
    html += "<h2>Levels</h2>\n<table><tr><th>level</th><th>plays</th><th>won</th><th>coins earned (10th / median / "
            "90th)</th><th>seconds (10th / median / 90th)</th></tr>\n" +
            table + "</table>\n";
    if (!afford_rows.empty()) {
        html += "<h2>Weapons</h2>\n<table><tr><th>weapon</th><th>price</th><th>players who could pay it</th>"
                "<th>levels played (median)</th><th>levels played (90th)</th></tr>\n";
        for (const std::string& r : afford_rows) html += r + "\n";
        html += "</table>\n";
    }
    html += "<p>Every level played: <a href=\"levels.csv\">levels.csv</a>; tables: <a href=\"summary.csv\">summary.csv</a>, "
            "<a href=\"coins.csv\">coins.csv</a>, <a href=\"weapons.csv\">weapons.csv</a>.</p>\n</body></html>\n";
    return write_file(folder / "index.html", html, error);
}

} // namespace th
