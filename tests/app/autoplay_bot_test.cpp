// The autoplay bot plays from the first start through the real screens and wins the first
// levels of the shipped data.
#include "app/autoplay_bot.h"
#include "app/scene_registry.h"
#include "menus/saved_keys.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/prefs/prefs.h"

#include "refused_levels.h"
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace th {
namespace {

/// The game as the program sets it up for the bot: a fresh saved state in memory (whose newest
/// level is `newest`, when one is given), the generator seeded, the scenes registered.
class BotGame {
  public:
    explicit BotGame(int newest = 0) {
        if (newest > 0) keys::levels_unlocked.write(newest);
        Random::seed(11);
        Time::set_scale(1.0f);
        register_game_scenes(engine);
    }

  private:
    std::unique_ptr<PrefStore> store_ = PrefStore::in_memory();
    // Installed before the engine is made and taken away once it is gone.
    struct Installed {
        explicit Installed(PrefStore* s) { Prefs::install(s); }
        ~Installed() { Prefs::install(nullptr); }
    } installed_{store_.get()};

  public:
    Engine engine;
    HeadlessBackend backend{engine};
    PointerDispatcher pointers{engine};
};

TEST(AutoplayBot, WinsTheFirstFiveLevelsFromAFreshInstallation) {
    BotGame game;
    std::ostringstream out;
    int won = 0;
    {
        LogCapture quiet;
        game.engine.start_scene(first_scene(game.engine));
        won = AutoplayBot(game.engine, game.backend, out).play(5);
    }
    EXPECT_EQ(won, 5) << out.str();
    std::istringstream lines(out.str());
    std::string line;
    for (int level = 1; level <= 5; ++level) {
        ASSERT_TRUE(std::getline(lines, line)) << out.str();
        EXPECT_EQ(line.rfind("level " + std::to_string(level) + " won kills ", 0), 0u) << line;
    }
    EXPECT_EQ(keys::levels_unlocked.read(), 6) << "each win unlocked the next level";
    EXPECT_GT(keys::total_coins.read(), 10) << "kills and new levels paid coins";
}

struct BotRun {
    int won = 0;
    int played = 0;
    std::string out;
    bool replaying = false;
};

/// The bot plays `levels` levels on a store whose newest level is `newest`.
BotRun play_from(int newest, int levels) {
    BotGame game(newest);
    std::ostringstream out;
    BotRun r;
    LogCapture log;
    game.engine.start_scene(first_scene(game.engine));
    AutoplayBot bot(game.engine, game.backend, out);
    r.won = bot.play(levels);
    r.played = bot.levels_played();
    r.replaying = log.contains("every level is done, so the bot plays them again in turn");
    r.out = out.str();
    return r;
}

TEST(AutoplayBot, PagesThroughTheLevelSelectionToTheNewestLevel) {
    // Level 17 is the first slot of the third page.
    const BotRun r = play_from(17, 1);
    EXPECT_EQ(r.played, 1) << r.out;
    EXPECT_EQ(r.out.rfind("level 17 ", 0), 0u) << r.out;
}

/// The levels the bot played, in order, a level played again after a loss once.
std::vector<int> levels_of(const std::string& out) {
    std::vector<int> levels;
    std::istringstream lines(out);
    std::string word;
    int level = 0;
    for (std::string line; std::getline(lines, line);)
        if (std::istringstream(line) >> word >> level && word == "level" &&
            (levels.empty() || levels.back() != level))
            levels.push_back(level);
    return levels;
}

// A player who has finished every level plays them again in turn; the newest is then past the
// last page, so the bot begins with level 1 and, after the last level, begins again.
TEST(AutoplayBot, PlaysTheLevelsAgainInTurnOnceEveryLevelIsDone) {
    struct Case {
        int newest;
        std::vector<int> in_turn;
    };
    for (const Case& c : {Case{41, {1, 2}}, Case{40, {40, 1}}, Case{1'000'000, {1}}}) {
        // One level more than the turn: a level may be lost once and played again.
        const int levels = static_cast<int>(c.in_turn.size()) + 1;
        const BotRun r = play_from(c.newest, levels);
        EXPECT_EQ(r.played, levels) << "newest " << c.newest << "\n" << r.out;
        const std::vector<int> played = levels_of(r.out);
        ASSERT_GE(played.size(), c.in_turn.size()) << "newest " << c.newest << "\n" << r.out;
        EXPECT_EQ(
            std::vector<int>(played.begin(), played.begin() + static_cast<long>(c.in_turn.size())),
            c.in_turn)
            << "newest " << c.newest << "\n"
            << r.out;
        EXPECT_TRUE(r.replaying) << "newest " << c.newest;
    }
}

// A level that cannot start stops the bot at once with the level's own reason; it never waits
// for a start button that will not come.
TEST(AutoplayBot, GivesUpALevelThatCannotStartAndSaysWhy) {
    testing::BrokenLevelTable broken(testing::nan_time_table);
    std::ostringstream out;
    LogCapture log;
    {
        BotGame game;
        game.engine.start_scene(first_scene(game.engine));
        AutoplayBot bot(game.engine, game.backend, out);
        bot.play(3);
        EXPECT_EQ(bot.levels_played(), 0);
    }
    EXPECT_TRUE(
        log.contains("autoplay: level 1 cannot start: " + broken.file().string() + ":7: time"))
        << ::testing::PrintToString(log.lines);
    EXPECT_EQ(out.str(), "");
}

// A start button that never comes up is waited for only so long.
TEST(AutoplayBot, WaitsForAStartButtonOnlySoLong) {
    std::ostringstream out;
    LogCapture log;
    {
        BotGame game;
        game.engine.start_scene("1");
        game.backend.frames(2);
        game.engine.find_path("HudCanvas/start_panel")->set_active(false);
        AutoplayBot bot(game.engine, game.backend, out);
        bot.start_wait_frames = 120;
        bot.play(1);
        EXPECT_EQ(bot.levels_played(), 0);
    }
    EXPECT_TRUE(log.contains("shows no start button after 2 s"))
        << ::testing::PrintToString(log.lines);
}

} // namespace
} // namespace th
