/*
 * Plays a balancing study with many bot players and gathers their levels into one folder, or joins
 * the folders of a study split into shards. run() forks one process per player, at most `jobs` at
 * a time; each sends its rows as CSV lines through a pipe, and the parent polls the pipes, parses
 * the lines and reaps the processes. Game data is loaded before the first fork so that the
 * children inherit it. A player's profile follows from the seed and the player's number alone, so
 * the parent, a shard and a merge can work it out anew without passing it along.
 */
#include "app/balance_study.h"

#include "app/autoplay_bot.h"
#include "app/balance_report.h"
#include "app/bot_profile.h"
#include "app/csv_text.h"
#include "app/run_seed.h"
#include "app/scene_registry.h"
#include "audio/game_clips.h"
#include "platform/app/application.h"
#include "platform/app/internet_reachability.h"
#include "platform/audio/clip_loader.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/local_file.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ad_network.h"
#include "scenes/gameplay/arena_data.h"
#include "scenes/level_data.h"
#include "scenes/promotion.h"
#include "scenes/shop_data.h"

#include <fmt/format.h>

#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace th {

namespace {

// Written by run() and merge() and read back by read_settings(), which is how a merge knows what
// each folder holds.
constexpr const char* study_file = "study.txt";
/// The form of a study's folder; a merge refuses folders of another form.
constexpr int study_format = 2;

/// Plays one player's levels and writes its rows to `fd`; runs in a forked process, never returns.
[[noreturn]] void play_player(const BalanceOptions& o, int player, int fd) {
    Log::set_terminal_level(LogLevel::warning);
    // Declared outside the block below so that it outlives the engine and the bot, which run with
    // it installed.
    std::unique_ptr<PrefStore> store = PrefStore::in_memory();
    Prefs::install(store.get());
    // The number is the player's place in the whole study, so a player gets the same seed in
    // whichever shard it runs: player 3 of seed 100 gets 103. The sum is unsigned and wraps at the
    // top.
    RunSeed::apply(o.seed + static_cast<uint32_t>(player));
    Application::set_development_build(false);
    InternetReachability::force(false);
    AdNetwork::instance().configure(AdNetworkSettings{});
    // Stays so unless the bot gets through all its levels; the parent reads it as the exit code.
    int status = BalanceStudy::incomplete;
    {
        // The block destroys the bot, the backend and the engine before the process leaves, since
        // _exit runs no destructors.
        Engine engine;
        register_game_scenes(engine);
        HeadlessBackend backend(engine);
        PointerDispatcher pointers(engine);
        engine.start_scene(first_scene(engine));
        std::ostringstream lines;
        AutoplayBot bot(engine, backend, lines);
        // write_players and report_setup make the same draw in the parent, so the profile need not
        // go through the pipe. The three calls must keep the same arguments.
        bot.profile = BotProfile::draw(o.seed, player);
        bot.like_a_person = true;
        int played = 0;
        // Set before play() so that the first level is reported too. `played` numbers the levels
        // from 1 in the order they end, whatever their level numbers are.
        bot.on_level = [&](const LevelRecord& r) {
            BalanceRow row;
            row.player = player;
            row.played = ++played;
            row.level = r.level;
            row.won = r.won;
            row.died = r.died;
            row.kills = r.kills;
            row.coins_earned = r.coins_earned;
            row.coins_spent = r.coins_spent;
            row.items_used = r.items_used;
            row.seconds = r.seconds;
            row.coins = r.coins;
            // The newline is what the parent splits on, so a row must stay on one line.
            const std::string line = row.csv() + "\n";
            // A pipe may take only part of the line, so the rest is sent from where the last write
            // stopped. If a write fails, the player has no way left to report and ends at once.
            for (size_t done = 0; done < line.size();) {
                const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
                if (n <= 0) _exit(BalanceStudy::incomplete);
                done += static_cast<size_t>(n);
            }
        };
        bot.play(o.levels);
        if (bot.levels_played() == o.levels) status = BalanceStudy::ok;
        Prefs::install(nullptr);
    }
    ::close(fd);
    // Straight out: the parent's buffers and handlers are not this process's to run.
    _exit(status);
}

// The parent's side of one running player: its number for messages, the read end of its pipe, and
// the bytes received after the last complete line.
struct Worker {
    int player = 0;
    int fd = -1;
    std::string pending;
};

std::string study_text(const BalanceOptions& o) {
    // The keys must match those in read_settings, apart from the skill line, which is there for
    // the reader and is not read back. Jobs and the output folder are left out, so merged shards
    // may differ in both.
    return fmt::format("format={}\nplayers={}\nlevels={}\nseed={}\nshard={}/{}\nskill={}\n",
                       study_format, o.players, o.levels, o.seed, o.shard, o.shards,
                       BotProfile::skill_distribution);
}

} // namespace

bool BalanceStudy::read_settings(const std::filesystem::path& folder, BalanceOptions& o) {
    // There is no separate check for a failed read: without text there are no keys, and the first
    // at() below throws.
    std::istringstream in(read_local_file(folder / study_file, 64 * 1024).text);
    std::map<std::string, std::string> kv;
    // Lines without "=" are skipped, and a key given twice keeps its last value.
    for (std::string line; std::getline(in, line);)
        if (const size_t eq = line.find('='); eq != std::string::npos)
            kv[line.substr(0, eq)] = line.substr(eq + 1);
    try {
        // The format is checked first, so a folder of another form changes nothing in `o`. Later
        // failures can leave it half filled, so it must not be used after false.
        if (std::stoi(kv.at("format")) != study_format) return false;
        o.players = std::stoi(kv.at("players"));
        o.levels = std::stoi(kv.at("levels"));
        // Read as unsigned, because a seed above 2147483647 would not fit the int that stoi
        // returns.
        o.seed = static_cast<uint32_t>(std::stoul(kv.at("seed")));
        const std::string& shard = kv.at("shard");
        // "2/8" gives shard 2 of 8.
        const size_t slash = shard.find('/');
        if (slash == std::string::npos) return false;
        o.shard = std::stoi(shard.substr(0, slash));
        o.shards = std::stoi(shard.substr(slash + 1));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

/// players.csv: every player's skill profile.
void write_players(const BalanceOptions& o, const std::filesystem::path& folder) {
    std::ofstream out(folder / "players.csv", std::ios::binary);
    out << BotProfile::csv_header << CsvText::eol;
    // Covers every player of the study, not one shard's, which is why run() calls it only when the
    // study is whole.
    for (int p = 0; p < o.players; ++p)
        out << BotProfile::draw(o.seed, p).csv(p) << CsvText::eol;
}

/// What the report says of the study besides its rows: its title, the shop's prices and every
/// player's skill band.
ReportSetup report_setup(const BalanceOptions& o) {
    ReportSetup setup;
    setup.title = fmt::format("Balancing study: {} players, {} levels each (seed {})", o.players,
                              o.levels, o.seed);
    setup.about = fmt::format(
        "Players who play as people do (docs/balancing.md), each with a skill drawn from {}.",
        BotProfile::skill_distribution);
    setup.weapons = BalanceReport::shop_weapons();
    // The order matters: write_report uses the number stored per player below as an index into
    // this list.
    setup.bands.assign(BotProfile::bands.begin(), BotProfile::bands.end());
    for (int p = 0; p < o.players; ++p)
        setup.band_of_player[p] = BotProfile::draw(o.seed, p).band();
    return setup;
}

/// Reads the designer tables every player's levels are made of; false, with the first fault said
/// once (file, line and field), when one cannot be used.
bool game_data_usable(std::ostream& err) {
    // The tests stop at the first table that fails, so `error` holds that table's fault and is not
    // overwritten by the next.
    std::string error;
    if (!load_level_data(level_data_file(), error) || !load_shop_data(shop_data_file(), error) ||
        !load_arenas(arena_data_file(), error)) {
        err << "balance: the game's data cannot be played: " << error << "\n";
        return false;
    }
    return true;
}

/// Minutes and seconds, "1:05".
std::string clock_text(double seconds) {
    // Rounded before it is split, so the seconds cannot show as 60. There is no hour field: 3725
    // seconds give "62:05".
    const long s = std::lround(std::max(0.0, seconds));
    return fmt::format("{}:{:02}", s / 60, s % 60);
}

} // namespace

std::string BalanceStudy::progress_line(size_t done, size_t total, int players_done,
                                        double seconds) {
    constexpr size_t width = 30;
    // More levels than expected would make total - done wrap round and the bar longer than its
    // width.
    done = std::min(done, total);
    // Whole-number division rounds down, so the bar is full only when everything is done: 45 of
    // 100 fill 13 of the 30 places. A total of 0 shows a full bar.
    const size_t filled = total == 0 ? width : width * done / total;
    // Assumes that the remaining levels take as long as the finished ones: 45 of 100 in 90 seconds
    // leave 90 * 55 / 45 = 110, shown as "1:50". Before the first level there is no pace to go by.
    const std::string left =
        done == 0 ? "-:--" : clock_text(seconds * static_cast<double>(total - done) / done);
    return fmt::format("[{}{}] {}/{} levels, {} players done, {} gone, {} left",
                       std::string(filled, '#'), std::string(width - filled, '.'), done, total,
                       players_done, clock_text(seconds), left);
}

bool BalanceStudy::make_new_folder(const std::filesystem::path& out, std::ostream& err) {
    // With an error code the filesystem calls report failures here instead of throwing.
    std::error_code ec;
    if (out.empty()) {
        err << "balance: --out needs a folder\n";
        return false;
    }
    if (std::filesystem::exists(out, ec) || ec) {
        err << fmt::format(
            "balance: {} already exists; a study writes a new folder and overwrites nothing\n",
            out.string());
        return false;
    }
    // Returns false without an error when the folder is already there, for example made by another
    // process since the check above. That counts as a failure too, and the message then has no
    // reason to give.
    if (!std::filesystem::create_directories(out, ec) || ec) {
        err << fmt::format("balance: cannot make the folder {}: {}\n", out.string(),
                           ec ? ec.message() : "unknown");
        return false;
    }
    return true;
}

int BalanceStudy::cores() {
    // The affinity mask counts the processors this process may run on, which can be fewer than the
    // machine has. The fallback's -1 for an unknown number becomes 1.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
}

int BalanceStudy::run(const BalanceOptions& options, std::ostream& err) {
    BalanceOptions o = options;
    if (o.jobs == 0) o.jobs = cores();
    // Tested after jobs = 0 has been replaced, so only a negative number of jobs can fail here.
    if (o.players < 1 || o.levels < 1 || o.jobs < 1 || o.shards < 1 || o.shard < 0 ||
        o.shard >= o.shards) {
        err << "balance: PLAYERS, --levels and --jobs must be at least 1, and the shard I/N must "
               "have 0 <= I < N\n";
        return usage_error;
    }
    // The data is read first, so unusable tables leave no empty folder behind.
    if (!game_data_usable(err) || !make_new_folder(o.out, err)) return usage_error;

    // Read once here, shared by every player forked from here: the clips (their lengths only,
    // for nothing is heard), the promotion's pictures and the designer tables read above.
    ClipLoader::set_lengths_only(true);
    GameClips::load_all();
    load_built_in_promotion();

    // Every shards-th player from the shard's own number: with 10 players, shard 1 of 4 plays 1, 5
    // and 9. A shard numbered beyond the last player has nothing to do and writes an empty table.
    std::vector<int> todo;
    for (int p = o.shard; p < o.players; p += o.shards)
        todo.push_back(p);
    const size_t total = todo.size() * static_cast<size_t>(o.levels);
    const bool terminal = isatty(STDERR_FILENO) == 1;
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };

    // Filled in the order the lines arrive, with the players mixed; write_rows and write_report
    // sort their own copies.
    std::vector<BalanceRow> rows;
    std::map<pid_t, Worker> running;
    size_t next = 0;
    int players_done = 0, players_stuck = 0;
    // -1 stands for no finished worker yet, so that the first one sets the minimum.
    long peak_kb_min = -1, peak_kb_max = 0;
    double next_draw = 0.0;
    std::fflush(nullptr); // nothing buffered is written twice by the children
    // Each round starts players until the job limit is reached, waits for output, then reads the
    // pipes that are ready. It ends when no player is waiting and none is running.
    while (next < todo.size() || !running.empty()) {
        while (next < todo.size() && static_cast<int>(running.size()) < o.jobs) {
            int fds[2];
            if (::pipe(fds) != 0) {
                err << "balance: cannot make a pipe for a worker\n";
                return incomplete;
            }
            const pid_t pid = ::fork();
            if (pid < 0) {
                err << "balance: cannot start a worker process\n";
                return incomplete;
            }
            if (pid == 0) {
                ::close(fds[0]);
                // The child inherits the read ends of the players already running. Closing them
                // leaves the parent as their only reader.
                for (const auto& [other, w] : running)
                    ::close(w.fd);
                play_player(o, todo[next], fds[1]);
            }
            ::close(fds[1]);
            // The parent's copy of the write end is closed by now, before the next fork can hand
            // it on. The pipe therefore reaches its end when this player's process closes it or
            // dies.
            running[pid] = Worker{todo[next], fds[0], {}};
            ++next;
        }
        // Built anew each round because players come and go; owners[i] is the process behind
        // polls[i].
        std::vector<pollfd> polls;
        std::vector<pid_t> owners;
        for (const auto& [pid, w] : running) {
            polls.push_back({w.fd, POLLIN, 0});
            owners.push_back(pid);
        }
        // The timeout lets the progress line move on while no level ends. After an interrupted
        // wait the revents are still 0, so the loop below passes over them.
        if (::poll(polls.data(), polls.size(), 200) < 0 && errno != EINTR) break;
        for (size_t i = 0; i < polls.size(); ++i) {
            // A hang-up is read like data, because rows may still lie in the pipe; only a read of
            // 0 bytes means that it is empty and closed.
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[owners[i]];
            char buffer[4096];
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n > 0) {
                w.pending.append(buffer, static_cast<size_t>(n));
                // A read can end in the middle of a row or bring several. Complete lines are taken
                // out, and the remainder waits for the next read.
                for (size_t eol; (eol = w.pending.find('\n')) != std::string::npos;) {
                    if (const std::optional<BalanceRow> r =
                            BalanceRow::parse(w.pending.substr(0, eol)))
                        rows.push_back(*r);
                    w.pending.erase(0, eol + 1);
                }
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            ::close(w.fd);
            int status = 0;
            rusage usage{};
            // wait4 rather than waitpid, because it also gives the memory use of this one child.
            // It may wait a moment, as the pipe closes shortly before the process is gone.
            while (::wait4(owners[i], &status, 0, &usage) < 0 && errno == EINTR) {
            }
            peak_kb_max = std::max(peak_kb_max, usage.ru_maxrss);
            peak_kb_min =
                peak_kb_min < 0 ? usage.ru_maxrss : std::min(peak_kb_min, usage.ru_maxrss);
            ++players_done;
            // An ending by a signal counts as well. Rows the player sent before it stopped stay in
            // the tables.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != ok) {
                ++players_stuck;
                // Leaves the progress line standing, so that the message starts on a line of its
                // own.
                if (terminal) err << "\n";
                err << fmt::format("balance: player {} could not play all {} levels\n", w.player,
                                   o.levels);
            }
            // Last, because `w` refers into this entry. The loop goes on safely, since it walks
            // `polls` and `owners`, not the map.
            running.erase(owners[i]);
        }
        // Redrawn a few times a second: a large study ends a level every few hundred
        // microseconds, more than a terminal should be asked to draw.
        const double now = elapsed();
        // The second condition forces a last drawing when all players are done, so the line does
        // not stop short of the final count.
        if (terminal && (now >= next_draw || (next == todo.size() && running.empty()))) {
            err << "\r" << progress_line(rows.size(), total, players_done, now) << " "
                << std::flush;
            next_draw = now + 0.25;
        }
    }
    if (terminal) err << "\n";

    std::string error;
    // A shard's folder gets this file and levels.csv, which are the two that merge() reads; the
    // report waits for the whole study.
    std::ofstream(o.out / study_file) << study_text(o);
    if (!BalanceReport::write_rows(o.out, rows, error)) {
        err << "balance: " << error << "\n";
        return incomplete;
    }
    if (o.shards == 1) {
        write_players(o, o.out);
        if (!BalanceReport::write_report(o.out, rows, report_setup(o), err, error)) {
            err << "balance: " << error << "\n";
            return incomplete;
        }
    }
    // Linux gives the peak in kilobytes, hence the division by 1024.
    err << fmt::format(
        "balance: {} levels by {} players in {:.1f} s on {} workers at a time; peak memory per "
        "worker {:.0f}-{:.0f} MB; {}\n",
        rows.size(), todo.size(), elapsed(), o.jobs, peak_kb_min / 1024.0, peak_kb_max / 1024.0,
        o.shards == 1 ? "report in " + (o.out / "index.html").string()
                      : fmt::format("shard {}/{} in {}", o.shard, o.shards, o.out.string()));
    // Decided only after the files are written, so a study with stuck players still leaves its
    // report.
    return players_stuck == 0 ? ok : incomplete;
}

int BalanceStudy::merge(const std::vector<std::filesystem::path>& shards,
                        const std::filesystem::path& out, std::ostream& err) {
    if (shards.empty()) {
        err << "balance: --merge needs the folders of a study's shards\n";
        return usage_error;
    }
    BalanceOptions whole;
    std::set<int> seen;
    std::vector<BalanceRow> rows;
    for (const std::filesystem::path& folder : shards) {
        BalanceOptions o;
        if (!read_settings(folder, o)) {
            err << fmt::format("balance: {} is not the folder of a study's shard\n",
                               folder.string());
            return usage_error;
        }
        // The first folder sets the study that the others must match. The shard number is not
        // compared, as it has to differ.
        if (seen.empty()) whole = o;
        if (o.players != whole.players || o.levels != whole.levels || o.seed != whole.seed ||
            o.shards != whole.shards) {
            err << fmt::format("balance: {} belongs to another study\n", folder.string());
            return usage_error;
        }
        // insert() tells whether the number was new; taking a shard twice would double its rows.
        if (!seen.insert(o.shard).second) {
            err << fmt::format("balance: shard {}/{} is given twice\n", o.shard, o.shards);
            return usage_error;
        }
        std::string error;
        // Appends, so `rows` grows by one shard per folder.
        if (!BalanceReport::read_rows(folder, rows, error)) {
            err << "balance: " << error << "\n";
            return usage_error;
        }
    }
    // `seen` holds distinct numbers: shards 0, 1 and 3 of 4 make 3 and are refused.
    if (static_cast<int>(seen.size()) != whole.shards) {
        err << fmt::format("balance: {} of the study's {} shards are given\n", seen.size(),
                           whole.shards);
        return usage_error;
    }
    // Made only after all the shards have been read, so a refused merge leaves no folder.
    if (!make_new_folder(out, err)) return usage_error;
    // Relabelled as shard 0 of 1 before the settings are written, so the new folder reads as a
    // whole study.
    whole.shard = 0;
    whole.shards = 1;
    std::ofstream(out / study_file) << study_text(whole);
    // Drawn again from the seed and the number of players, so the shards need not bring a players
    // table.
    write_players(whole, out);
    std::string error;
    // From here on the arguments were good, so a failure returns `incomplete` rather than
    // `usage_error`.
    if (!BalanceReport::write_rows(out, rows, error) ||
        !BalanceReport::write_report(out, rows, report_setup(whole), err, error)) {
        err << "balance: " << error << "\n";
        return incomplete;
    }
    err << fmt::format("balance: {} shards merged, {} levels; report in {}\n", seen.size(),
                       rows.size(), (out / "index.html").string());
    return ok;
}

} // namespace th
