// The script language: each command's main path, its failures and their exit kinds.
#include "app/script_driver.h"
#include "level/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/prefs/prefs.h"
#include "scenes/gameplay_scene.h"

#include <gtest/gtest.h>

#include <sstream>

namespace th {
namespace {

struct Outcome {
    ScriptDriver::Result result;
    std::string out, err;
};

Outcome run_script(const std::string& text) {
    auto store = PrefStore::in_memory();
    Prefs::install(store.get());
    Random::seed(5);
    Time::set_scale(1.0f);
    GameManager::level_no = 1;
    Outcome o{};
    {
        Engine engine;
        register_gameplay_scene(engine);
        HeadlessBackend backend(engine);
        PointerDispatcher pointers(engine);
        engine.start_scene("1");
        std::ostringstream out, err;
        std::istringstream in(text);
        LogCapture quiet;
        o.result = ScriptDriver(engine, backend, out, err).run(in, "test.th");
        o.out = out.str();
        o.err = err.str();
    }
    Prefs::install(nullptr);
    return o;
}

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
    EXPECT_NE(o.out.find("TutFirstLevel\tint\t1\n"), std::string::npos);
}

TEST(ScriptDriver, FailuresNameTheLineAndTellExpectationsFromScriptsThatCannotRun) {
    struct Case {
        const char* script;
        ScriptDriver::Result result;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\nexpect-scene main_menu\n", ScriptDriver::expectation_failed, "test.th:2: failed: expect-scene main_menu"},
        {"expect-pref total_coins 5\n", ScriptDriver::expectation_failed, "'total_coins' is not saved"},
        {"set-pref a int 3\nexpect-pref a 4\n", ScriptDriver::expectation_failed, "'a' is 3"},
        {"set-pref a int 3\nexpect-pref-range a 4 9\n", ScriptDriver::expectation_failed, "not within 4 to 9"},
        {"set-pref a string x\nexpect-no-pref a\n", ScriptDriver::expectation_failed, "'a' is saved"},
        {"expect-active HudCanvas/GamePlayCanvas\n", ScriptDriver::expectation_failed, "is hidden"},
        {"press HudCanvas/GamePlayCanvas/FireButton\n", ScriptDriver::expectation_failed, "is hidden"},
        {"expect-text HudCanvas/start_panel/Title Mission 9\n", ScriptDriver::expectation_failed, "the text is \"Mission 1\""},
        {"wait-scene main_menu 0.5\n", ScriptDriver::expectation_failed, "not reached within 0.5 s"},
        {"jump around\n", ScriptDriver::cannot_run, "test.th:1: cannot run: jump around"},
        {"frames -3\n", ScriptDriver::cannot_run, "whole number"},
        {"press Nowhere/Button\n", ScriptDriver::cannot_run, "no object at 'Nowhere/Button'"},
        {"press HudCanvas/start_panel\n", ScriptDriver::cannot_run, "has no button"},
        {"set-pref a long 3\n", ScriptDriver::cannot_run, "int, float or string"},
        {"set-pref a int three\n", ScriptDriver::cannot_run, "whole number"},
        {"toggle HudCanvas/start_panel maybe\n", ScriptDriver::cannot_run, "has no toggle"},
    };
    for (const Case& c : cases) {
        const Outcome o = run_script(c.script);
        EXPECT_EQ(o.result, c.result) << c.script << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.script << "\n" << o.err;
    }
}

TEST(ScriptDriver, PressFailsWhenSomethingCoversTheButton) {
    // The start panel lies over the game's HUD: its fire button cannot be tapped through it.
    const Outcome o = run_script("press HudCanvas/GamePlayCanvas/JumpButton\n");
    EXPECT_EQ(o.result, ScriptDriver::expectation_failed);
}

} // namespace
} // namespace th
