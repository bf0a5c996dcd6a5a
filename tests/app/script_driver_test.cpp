// The script language: each command's main path, its failures and their exit kinds.
#include "ads/links.h"
#include "ads/store_link.h"
#include "app/script_driver.h"
#include "app/script_line.h"
#include "app/script_pattern.h"
#include "level/game_manager.h"
#include "platform/app/link_opener.h"
#include "platform/app/recorded_link_opener.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/prefs/prefs.h"
#include "scenes/gameplay_scene.h"

#include "app/scene_registry.h"
#include "refused_levels.h"
#include <gtest/gtest.h>

#include <sstream>

namespace th {
namespace {

// What one script run leaves behind: its verdict and the text of both streams, held by value so
// that a test can read them after the engine and the streams are gone.
struct Outcome {
    ScriptDriver::Result result;
    std::string out, err;
};

// Plays `text` in a new engine on level 1. The preferences, random seed, time scale and level
// number live outside the engine, so each is set before it is built; a case can then count on an
// empty store and full speed whatever ran before it.
Outcome run_script(const std::string& text) {
    auto store = PrefStore::in_memory();
    Prefs::install(store.get());
    Random::seed(5);
    Time::set_scale(1.0f);
    // The start panel shows this number: the expect-text case below that asks for 9 is told the
    // text is "1".
    GameManager::level_no = 1;
    Outcome o{};
    {
        // The inner block ends the engine, backend and dispatcher while the preference store is
        // still installed, so whatever they read or save on the way out still finds it.
        Engine engine;
        register_gameplay_scene(engine);
        HeadlessBackend backend(engine);
        PointerDispatcher pointers(engine);
        engine.start_scene("1");
        std::ostringstream out, err;
        std::istringstream in(text);
        LogCapture quiet;
        // The name given here opens the script's error messages, as in "test.th:2: failed: ...",
        // where 2 is the script's line counted from 1.
        o.result = ScriptDriver(engine, backend, out, err).run(in, "test.th");
        o.out = out.str();
        o.err = err.str();
    }
    // Uninstalled before `store` goes out of scope at the return; otherwise the global would point
    // at a destroyed store.
    Prefs::install(nullptr);
    return o;
}

// The values also pin how arguments are read: the int 40 equals 40.0, so numbers are compared as
// numbers, and "hello there" is one unquoted string running to the end of the line. The line after
// quit would give cannot_run if it were read, so a pass shows that reading stops at quit.
TEST(ScriptDriver, CommandsPlayALevelAndEveryExpectationHolds) {
    const Outcome o = run_script(R"(# comments and blank lines are skipped

frames 2
expect-scene 1
set-pref total_coins int 40
set-pref PlayerArmour float 120.5
set-pref greeting string hello there
expect-pref total_coins 40.0
expect-pref-range PlayerArmour 120 121
expect-pref greeting hello there
expect-no-pref RemoveAds
press HudCanvas/start_panel/StartButton   # taps it like a finger
expect-inactive HudCanvas/start_panel
damage-player 10
kill-enemies 1
wait 0.5
dump-prefs
quit
frames nonsense-after-quit-is-never-read
)");
    EXPECT_EQ(o.result, ScriptDriver::passed) << o.err;
    EXPECT_NE(o.out.find("greeting\tstring\thello there\n"), std::string::npos) << o.out;
    // The script never sets this key and the store began empty, so the level itself saved it while
    // being played.
    EXPECT_NE(o.out.find("TutFirstLevel\tint\t1\n"), std::string::npos);
}

// The two kinds of failure: expectation_failed means the line made sense but the game was not in
// the state it needs, cannot_run means the line is malformed or names something that does not
// exist. A hidden button is the first kind, a path with no object the second.
TEST(ScriptDriver, FailuresNameTheLineAndTellExpectationsFromScriptsThatCannotRun) {
    struct Case {
        const char* script;
        ScriptDriver::Result result;
        // A part of the error text, found anywhere in it, so a case spells out only the words that
        // matter.
        const char* message;
    };
    // Some cases come in pairs that differ in one thing. With sound_value saved as 0.5 the start
    // button's voice is reported at 0.50; with nothing saved it is reported at 0.00, yet still
    // counts as played. "move 2 0 1" is refused for its range, while "move 1 0 1" is well formed
    // and fails because no stick is on screen.
    const Case cases[] = {
        {"frames 1\nexpect-scene main_menu\n", ScriptDriver::expectation_failed,
         "test.th:2: failed: expect-scene main_menu"},
        {"expect-pref total_coins 5\n", ScriptDriver::expectation_failed,
         "'total_coins' is not saved"},
        {"set-pref a int 3\nexpect-pref a 4\n", ScriptDriver::expectation_failed, "'a' is 3"},
        {"set-pref a int 3\nexpect-pref-range a 4 9\n", ScriptDriver::expectation_failed,
         "not within 4 to 9"},
        {"set-pref a string x\nexpect-no-pref a\n", ScriptDriver::expectation_failed,
         "'a' is saved"},
        {"expect-active HudCanvas/GamePlayCanvas\n", ScriptDriver::expectation_failed, "is hidden"},
        {"press HudCanvas/GamePlayCanvas/FireButton\n", ScriptDriver::expectation_failed,
         "is hidden"},
        {"expect-text HudCanvas/start_panel/Number 9\n", ScriptDriver::expectation_failed,
         "the text is \"1\""},
        {"wait-scene main_menu 0.5\n", ScriptDriver::expectation_failed,
         "not reached within 0.5 s"},
        {"jump around\n", ScriptDriver::cannot_run, "test.th:1: cannot run: jump around"},
        {"frames -3\n", ScriptDriver::cannot_run, "whole number"},
        {"press Nowhere/Button\n", ScriptDriver::cannot_run, "no object at 'Nowhere/Button'"},
        {"language Klingon\n", ScriptDriver::cannot_run,
         "no language 'Klingon'; the languages are German, English"},
        {"language 7\n", ScriptDriver::cannot_run, "no language '7'"},
        {"press HudCanvas/start_panel\n", ScriptDriver::cannot_run, "has no button"},
        {"set-pref a long 3\n", ScriptDriver::cannot_run, "int, float or string"},
        {"set-pref a int three\n", ScriptDriver::cannot_run, "whole number"},
        {"toggle HudCanvas/start_panel maybe\n", ScriptDriver::cannot_run, "has no toggle"},
        {"press \"HudCanvas/start_panel/StartButton\n", ScriptDriver::cannot_run,
         "a quote is left open"},
        {"expect-text-match HudCanvas/start_panel/Number ^Level\n",
         ScriptDriver::expectation_failed, "the text is \"1\""},
        {"expect-text-match HudCanvas/start_panel/Title (\n", ScriptDriver::cannot_run,
         "the pattern cannot be read"},
        {"expect-colour HudCanvas/GamePlayCanvas/HealthBack/HealthBar 0 0 0\n",
         ScriptDriver::expectation_failed, "the colour is 200 40 40"},
        {"expect-colour HudCanvas/GamePlayCanvas/HealthBack/HealthBar red\n",
         ScriptDriver::cannot_run, "0 to 255"},
        {"expect-fill HudCanvas/GamePlayCanvas/HealthBack/HealthBar 0.5\n",
         ScriptDriver::expectation_failed, "the fill is 1.000"},
        {"expect-sound fire_sound\n", ScriptDriver::expectation_failed, "no sound was played"},
        {"set-pref sound_value float 0.5\nframes 1\npress "
         "HudCanvas/start_panel/StartButton\nexpect-no-sound\n",
         ScriptDriver::expectation_failed, "at 0.50 on 'InteractiveSound'"},
        {"press HudCanvas/start_panel/StartButton\nexpect-sound no_such_clip\n",
         ScriptDriver::expectation_failed, "start_voice_1 at 0.00 on 'InteractiveSound'"},
        {"expect-log ^no such line$\n", ScriptDriver::expectation_failed,
         "no line of the log matches"},
        // Backtracking without end would hang the script: the match is bounded and the line
        // refused.
        {"frames 2\nexpect-log (.*.*)*zzzz\n", ScriptDriver::expectation_failed,
         "no line of the log matches"},
        {"expect-link https://maker.example/more\n", ScriptDriver::expectation_failed,
         "no link was opened"},
        {"move 2 0 1\n", ScriptDriver::cannot_run, "from -1 to 1"},
        {"move 1 0 1\n", ScriptDriver::expectation_failed, "no stick is on screen"},
        {"press HudCanvas/start_panel/StartButton\nlook 0 170\n", ScriptDriver::expectation_failed,
         "the view turned"},
        {"hold HudCanvas/GamePlayCanvas/FireButton 1\n", ScriptDriver::expectation_failed,
         "is hidden"},
        {"drag HudCanvas/GamePlayCanvas/JumpButton 10\n", ScriptDriver::cannot_run, "two numbers"},
        {"delete-pref\n", ScriptDriver::cannot_run, "one key"},
    };
    // Each case gets its own run, so preferences set by one are not seen by the next. The checks
    // are EXPECTs, so one wrong case does not hide the rest, and the script is printed because the
    // cases have no names.
    for (const Case& c : cases) {
        const Outcome o = run_script(c.script);
        EXPECT_EQ(o.result, c.result) << c.script << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.script << "\n" << o.err;
    }
}

TEST(ScriptDriver, NewerCommandsSeeWhatThePlayerSeesAndHears) {
    // The cast gives null when the current opener is not the recording one, and the assertion then
    // ends the test before the script presses buttons that open links.
    auto* recorded = dynamic_cast<RecordedLinkOpener*>(&LinkOpener::current());
    ASSERT_NE(recorded, nullptr);
    // The recorder outlives a single run, so links opened by earlier tests are dropped first.
    recorded->clear();
    // The damage of 25 takes a quarter off the full bar, hence the fill of 0.75. The two look
    // lines are opposite turns. The expected addresses are joined in from the functions that
    // supply them: each literal before one ends in "expect-link " with its blank, and the next
    // begins with a line break to close that line.
    const Outcome o =
        run_script(std::string(R"(set-pref TutFirstLevel int 1   # the tutorials are done
set-pref TutSecondLevel int 1
frames 2
print-text "HudCanvas/start_panel/Title"
expect-text-match HudCanvas/start_panel/Number ^[0-9]+$
press HudCanvas/start_panel/StartButton
set-pref greeting string hello
delete-pref greeting
expect-no-pref greeting
damage-player 25
frames 2
expect-fill HudCanvas/GamePlayCanvas/HealthBack/HealthBar 0.75
look 45 -10
look -45 10
press HudCanvas/GamePlayCanvas/PauseButton
press HudCanvas/pause_panel/MoreGamesButton
expect-link )") + links::developer_page() +
                   R"(
press HudCanvas/pause_panel/RateUsButton   # the level's link table knows the game's own store page
expect-link )" + store_link::own() +
                   "\n");
    EXPECT_EQ(o.result, ScriptDriver::passed) << o.err;
    // An exact match: print-text is the one command here that writes to the output, and passing
    // expectations add nothing to it.
    EXPECT_EQ(o.out, "MISSION\n");
}

TEST(ScriptLine, ArgumentsSplitAtBlanksAndQuotesHoldThem) {
    std::string error;
    const auto l = ScriptLine::parse(
        R"(press "Player/Main Camera/FpsPlayer" say \"x\" "a \"b\" \\" # done)", 3, error);
    ASSERT_TRUE(l);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(l->command, "press");
    EXPECT_EQ(l->words, (std::vector<std::string>{"Player/Main Camera/FpsPlayer", "say",
                                                  "\\\"x\\\"", "a \"b\" \\"}));
    // rest(n) is the line's raw text from word n on, with quotes and escapes left as written but
    // the comment and the blanks before it cut off. With four words, rest(4) is just past the end
    // and gives an empty string.
    EXPECT_EQ(l->rest(1), R"(say \"x\" "a \"b\" \\")");
    EXPECT_EQ(l->rest(4), "");
    EXPECT_FALSE(ScriptLine::parse("   # only a comment", 1, error));
    EXPECT_TRUE(ScriptLine::parse(R"(expect-text A "# kept")", 1, error)->words[1] == "# kept");
    // A # opens a comment only after a blank, so the one inside jpg#(3|4) stays in the word. The
    // backslash survives too, which lets patterns be written without quotes.
    const auto pattern =
        ScriptLine::parse(R"(expect-picture A promo/icons\.jpg#(3|4)   # a comment)", 1, error);
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->words, (std::vector<std::string>{"A", R"(promo/icons\.jpg#(3|4))"}));
    EXPECT_EQ(pattern->rest(1), R"(promo/icons\.jpg#(3|4))");
    ScriptLine::parse(R"(press "open)", 1, error);
    EXPECT_EQ(error, "a quote is left open");
}

TEST(ScriptDriver, PressFailsWhenSomethingCoversTheButton) {
    // The start panel lies over the game's HUD: its fire button cannot be tapped through it.
    const Outcome o = run_script("press HudCanvas/GamePlayCanvas/JumpButton\n");
    EXPECT_EQ(o.result, ScriptDriver::expectation_failed);
}

// Numbers beyond what a script can mean are refused before anything converts them.
TEST(ScriptDriver, NumbersBeyondASaneRangeCannotRun) {
    // Three lines would give expectation_failed with an ordinary number, since the fire button is
    // hidden and no stick is on screen. Getting cannot_run shows the number is checked first.
    // 1e300 is a valid double but far beyond a float (about 3.4e38), and 2147483647 still fits a
    // 32-bit int, so reading it as an int is not enough to refuse it.
    const char* lines[] = {
        "wait 1e300\n",
        "wait 86401\n",
        "wait-scene main_menu 1e300\n",
        "frames 2147483647\n",
        "hold HudCanvas/GamePlayCanvas/FireButton 1e300\n",
        "move 1 0 1e300\n",
        "damage-player 1e300\n",
        "set-pref a float 1e300\n",
    };
    for (const char* line : lines) {
        const Outcome o = run_script(line);
        EXPECT_EQ(o.result, ScriptDriver::cannot_run) << line << o.err;
    }
    // The counterpart: an ordinary wait still passes, so it is the size of the numbers that is
    // refused above.
    EXPECT_EQ(run_script("wait 0.5\nexpect-scene 1\n").result, ScriptDriver::passed);
}

// A level that cannot start is a screen a script can read and leave.
TEST(ScriptDriver, ALevelThatCannotStartShowsWhyAndLeadsBackToTheMenu) {
    // Declared first, so the broken table is in place before the scene starts and is destroyed
    // only after the engine.
    testing::BrokenLevelTable broken(testing::nan_time_table);
    auto store = PrefStore::in_memory();
    Prefs::install(store.get());
    std::ostringstream out, err;
    // The pattern is split over two literals but is one script line, as the first has no line
    // break. Each \\. reaches the script as \. and matches a plain dot.
    std::istringstream in("frames 2\n"
                          "expect-active RefusedCanvas/level_refused_panel\n"
                          "expect-text-match RefusedCanvas/level_refused_panel/Reason "
                          "levels\\.toml:7: time: must be a finite number\n"
                          "press RefusedCanvas/level_refused_panel/HomeButton\n"
                          "wait-scene main_menu 5\n");
    ScriptDriver::Result result;
    {
        LogCapture quiet;
        Engine engine;
        // The script has to arrive in main_menu, so that scene must be registered as well as the
        // level's.
        register_game_scenes(engine);
        HeadlessBackend backend(engine);
        PointerDispatcher pointers(engine);
        engine.start_scene("1");
        result = ScriptDriver(engine, backend, out, err).run(in, "refused.th");
    }
    Prefs::install(nullptr);
    EXPECT_EQ(result, ScriptDriver::passed) << err.str();
}

} // namespace
TEST(ScriptPattern, AMatchThatWouldBacktrackWithoutEndIsCutShort) {
    struct Case {
        const char* pattern;
        std::string subject;
        std::optional<bool> found; // nullopt: cut short
    };
    const std::string word(40, 'x');
    // In the fourth case the colon is neither a word character nor a blank, so $ is never reached,
    // and 40 x's can be split into groups in 2^39 ways before a plain backtracking search gives
    // up. In the fifth the y is found, but the x after it defeats $ in the same way. The third has
    // to come back as a definite false, not as cut short.
    const Case cases[] = {
        {"^Level \\d+$", "Level 12", true},
        {"won|lost", "level 3 lost", true},
        {"(.*.*)*zzzz", word, false},
        {"^(\\w+\\s?)*$", word + ":", std::nullopt},
        {"(x+x+)+y$", word + "yx", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<ScriptPattern> p = ScriptPattern::compile(c.pattern, error);
        // An ASSERT, because `p` is dereferenced on the next line.
        ASSERT_TRUE(p) << c.pattern << ": " << error;
        // Compares the optionals whole, so a search cut short (nullopt) is not taken for one that
        // found nothing (false).
        EXPECT_EQ(p->search(c.subject), c.found) << c.pattern;
    }
    std::string error;
    // An unclosed group does not compile: no pattern comes back, and `error` holds the reason.
    EXPECT_FALSE(ScriptPattern::compile("(", error));
    EXPECT_FALSE(error.empty());
}

} // namespace th
