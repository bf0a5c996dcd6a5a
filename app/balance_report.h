#pragma once
// The report of a balancing study: every level played as a row of levels.csv, a summary per level
// (win rate, deaths, coins and time: median, 10th and 90th percentile), per skill band and per
// weapon (levels played until its price could be paid), plots drawn by gnuplot, and an index.html
// that shows them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace th {

/// One level played by one bot player.
struct BalanceRow {
    int player = 0;
    /// The how-manieth level this player played (1 first).
    int played = 0;
    int level = 0;
    bool won = false;
    /// The player was killed (a level lost otherwise ran out of time).
    bool died = false;
    int kills = 0;
    int coins_earned = 0;
    int coins_spent = 0;
    int items_used = 0;
    double seconds = 0.0;
    /// The coin balance once the level's results had settled.
    int coins = 0;

    /// The row as a record of levels.csv (its end not included).
    std::string csv() const;
    /// A record of levels.csv (with or without its end), or nothing when it is not one.
    static std::optional<BalanceRow> parse(const std::string& line);
    friend bool operator<(const BalanceRow& a, const BalanceRow& b) {
        return a.player != b.player ? a.player < b.player : a.played < b.played;
    }
};

/// A weapon of the shop and its price, for the "levels to afford" table and the coins plot.
struct WeaponPrice {
    std::string name;
    int price = 0;
};

/// What a report says besides the rows.
struct ReportSetup {
    std::string title;
    /// A paragraph under the title: who the players are.
    std::string about;
    std::vector<WeaponPrice> weapons;
    /// The skill bands, weakest first, and the band of every player (players not in it are in
    /// none and count only in the totals).
    std::vector<std::string> bands;
    std::map<int, int> band_of_player;
};

class BalanceReport {
  public:
    static constexpr const char* csv_header =
        "player,played,level,outcome,died,kills,coins_earned,coins_spent,items_used,seconds,coins";

    /// Writes levels.csv (rows sorted by player, then play) into `folder`; false, with the reason
    /// in `error`, when it cannot.
    static bool write_rows(const std::filesystem::path& folder, std::vector<BalanceRow> rows,
                           std::string& error);
    /// Reads levels.csv of `folder` into `rows` (appended); false, with the reason, on a missing
    /// file or a line that is no row.
    static bool read_rows(const std::filesystem::path& folder, std::vector<BalanceRow>& rows,
                          std::string& error);
    /// The weapons of the shop's designer table (none when it cannot be read).
    static std::vector<WeaponPrice> shop_weapons();

    /// Writes summary.csv, bands.csv, coins.csv, weapons.csv, the plots (plots.gp drawn into
    /// coins.png, win_rate.png, time.png) and index.html for `rows` into `folder`. Plots are left
    /// out, with a line on `err` saying why, when there is nothing to plot or gnuplot cannot be
    /// run. False, with the reason, when a file cannot be written.
    static bool write_report(const std::filesystem::path& folder,
                             const std::vector<BalanceRow>& rows, const ReportSetup& setup,
                             std::ostream& err, std::string& error);

    /// Runs gnuplot on the script `script` inside `folder` (an argument vector, never a shell), so
    /// the script's file names are the folder's own; false when it cannot or fails.
    static bool run_gnuplot(const std::filesystem::path& folder, const std::string& script);
    /// `text` as a single-quoted gnuplot string.
    static std::string gnuplot_quoted(const std::string& text);
    /// `text` safe inside HTML.
    static std::string html_escaped(std::string_view text);
    /// Writes `text` to `path`; false, with the reason, when it cannot.
    static bool write_file(const std::filesystem::path& path, const std::string& text,
                           std::string& error);
};

} // namespace th
