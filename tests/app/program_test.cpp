// The program as a newcomer meets it: where there is no display it plays its demo level on a
// data folder of its own, and every mistake on the command line ends with status 2.
#include "platform/app/game_data.h"
#include "platform/pref_test_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the pipe cannot be opened or the command does not exit normally, so it
// cannot be mistaken for a status the tests expect.
struct Ran {
    int status = -1;
    std::string out;
};

/// Runs the program with `args` under `env` (a shell prefix), standard error into the output.
Ran run(const std::string& env, const std::string& args) {
    // The command goes through the shell, which splits it at spaces: paths in args must have none.
    // An empty env leaves just a leading space.
    const std::string command = env + " " + TARNHOLLOW_BINARY + " " + args + " 2>&1";
    Ran r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    // Reads to the end of the output before pclose waits for the program; one left with a full
    // pipe and no reader would not finish.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
        r.out.append(buffer, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Program, WithoutADisplayTheDemoLevelIsPlayedInAThrowawayFolder) {
    const th::testing::TempDir scratch;
    const fs::path& home = scratch.path();
    fs::create_directories(home / "tmp");
    // DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are removed so that the program finds no
    // display even when the test is started from a desktop. The home, data and temporary folders
    // all lie in scratch, so the checks below look at what this run wrote.
    const std::string env =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" + home.string() +
        " XDG_DATA_HOME=" + (home / "data").string() + " TMPDIR=" + (home / "tmp").string();
    const Ran r = run(env, "--seed 4 --offline");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level 1 "), std::string::npos) << "the bot played the demo level:\n"
                                                         << r.out;
    EXPECT_FALSE(fs::exists(home / "data" / "tarnhollow" / "saved_state.db"))
        << "the player's saved state is untouched";
    // The folder was made empty above, so being empty again means that whatever the program put
    // there has been removed.
    EXPECT_TRUE(fs::is_empty(home / "tmp")) << "the throwaway folder is gone";
}

TEST(Program, TheTerminalShowsWarningsAndErrorsUnlessAskedForMore) {
    const th::testing::TempDir scratch;
    // Each flag with the kinds of line it should let through: --debug shows the info lines as
    // well.
    struct Case {
        const char* flag;
        bool info, debug;
    } cases[] = {{"", false, false}, {"--verbose", true, false}, {"--debug", true, true}};
    int n = 0;
    for (const Case& c : cases) {
        // A new folder for each case, as the lines looked for belong to a first start.
        const std::string folder = (scratch.path() / std::to_string(n++)).string();
        // A first start: the preloading scene writes its first sound value and its debug line.
        const Ran r =
            run("", std::string("--headless --frames 120 --offline --seed 3 --data-dir ") + folder +
                        " " + c.flag);
        EXPECT_EQ(r.status, 0) << r.out;
        // Comparing two truth values checks both ways: the line must be there with the flag and
        // must be missing without it.
        EXPECT_EQ(r.out.find("ran 120 frames headless") != std::string::npos, c.info)
            << c.flag << "\n"
            << r.out;
        if (!c.info) {
            EXPECT_EQ(r.out, "") << "a clean run says nothing by default";
        }
        EXPECT_EQ(r.out.find("debug: dddd") != std::string::npos, c.debug) << c.flag << "\n"
                                                                           << r.out;
    }
    const Ran version = run("", "--version");
    EXPECT_EQ(version.status, 0);
    // The pattern must cover the whole output, so a warning before or after the version line fails
    // too.
    EXPECT_TRUE(std::regex_match(
        version.out, std::regex("tarnhollow [0-9]+\\.[0-9]+\\.[0-9]+ \\(build [0-9a-f]{40}\\)\n")))
        << version.out;
}

TEST(Program, SettingsFilesComeFromTheSettingsFolderWhereTheDataFolderHasNone) {
    // The remote configuration's "Priority" is the first debug line of a run's ad settings.
    const th::testing::TempDir scratch;
    const fs::path& dir = scratch.path();
    fs::create_directories(dir / "config" / "tarnhollow");
    std::ofstream(dir / "config" / "tarnhollow" / "remote_config.toml") << "Priority = 1\n";
    const std::string env = "XDG_CONFIG_HOME=" + (dir / "config").string();
    // Gives the single digit of the first matching debug line, or the whole output after "none:"
    // so that a failed comparison shows what the run printed.
    const auto priority = [&](const std::string& folder) {
        const Ran r = run(env, "--headless --frames 60 --offline --debug --data-dir " +
                                   (dir / folder).string());
        std::smatch m;
        return std::regex_search(r.out, m, std::regex("debug: ([0-9])\n")) ? m[1].str()
                                                                           : "none:\n" + r.out;
    };
    // Folder a does not exist before this run, so it holds no file that could supply the 1.
    EXPECT_EQ(priority("a"), "1") << "the settings folder's file is read";
    fs::create_directories(dir / "b");
    std::ofstream(dir / "b" / "remote_config.toml") << "Priority = 0\n";
    EXPECT_EQ(priority("b"), "0") << "the data folder's own file comes first";
}

TEST(Program, ADamagedSavedGameIsToldOnTheFirstScreen) {
    const th::testing::TempDir scratch;
    const fs::path& dir = scratch.path();
    fs::create_directories(dir / "saved");
    std::ofstream(dir / "saved" / "saved_state.db") << "not a saved game but a shopping list\n";
    // The checks are made by the script as it plays: the notice is up after one frame, OK closes
    // it, and the consent dialog can then be answered. The test itself looks at the exit status.
    std::ofstream(dir / "notice.th") << R"(frames 1
expect-active PreloadCanvas/StoreNotice
expect-text-match PreloadCanvas/StoreNotice/Text moved to .* a fresh store was started
press PreloadCanvas/StoreNotice/OkButton
expect-inactive PreloadCanvas/StoreNotice
press PreloadCanvas/ConsentDialog/Box/YesButton
)";
    const Ran r = run("", "--headless --offline --script " + (dir / "notice.th").string() +
                              " --data-dir " + (dir / "saved").string());
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(Program, AStoreKilledBeforeItsFirstTableIsListedAsEmpty) {
    const th::testing::TempDir scratch;
    const fs::path& dir = scratch.path();
    // What a kill leaves when it comes before the store's first table: the file, and nothing in it.
    std::ofstream(dir / "saved_state.db").flush();
    const Ran r = run("", "--dump-prefs --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.out;
    // An empty database file has to be reported as empty and not as a store that may only be read.
    EXPECT_NE(r.out.find("is empty"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("read-only"), std::string::npos) << r.out;
}

TEST(Program, GameDataPointsTheGameAtAnotherLevelTable) {
    // A designer's copy of the data with the first level's clock at 77 s instead of 110.
    const th::testing::TempDir scratch;
    const fs::path& dir = scratch.path();
    fs::copy(th::game_data_dir(), dir / "data", fs::copy_options::recursive);
    std::ifstream in(dir / "data" / "levels.toml");
    std::stringstream table;
    table << in.rdbuf();
    std::string text = table.str();
    // Finds the first match, so just one level's time changes: the 10 characters of "time = 110"
    // give way to "time = 77".
    const size_t at = text.find("time = 110");
    ASSERT_NE(at, std::string::npos) << "the first level's time is 110 s in the shipped table";
    text.replace(at, 10, "time = 77");
    std::ofstream(dir / "data" / "levels.toml") << text;
    std::ofstream(dir / "clock.th") << R"(set-pref TutFirstLevel int 1
set-pref TutSecondLevel int 1
frames 2
press PreloadCanvas/ConsentDialog/Box/YesButton
wait-scene main_menu 20
frames 2
press MenuCanvas/Languages/EnglishButton
press MenuCanvas/MainMenu/PlayButton
press MenuCanvas/LevelSelection/Page/Level1/Unlocked
wait-scene 1 20
frames 2
print-text HudCanvas/GamePLayUiCanvas/Time
)";
    // Both runs get the same seed and script, so the level table is what sets their clocks apart.
    const std::string common =
        " --headless --offline --seed 2 --script " + (dir / "clock.th").string();
    const Ran changed = run("", "--game-data " + (dir / "data").string() + " --data-dir " +
                                    (dir / "a").string() + common);
    EXPECT_EQ(changed.status, 0) << changed.out;
    // 77 seconds are 1 minute 17, and the shipped 110 below are 1 minute 50.
    EXPECT_NE(changed.out.find("01:17"), std::string::npos) << changed.out;
    const Ran shipped = run("", "--data-dir " + (dir / "b").string() + common);
    EXPECT_NE(shipped.out.find("01:50"), std::string::npos) << shipped.out;
}

// A mistake ends with 2, while asking for help is no mistake and ends with 0.
TEST(Program, UsageMistakesEndWithTwoAndAreSaidInWords) {
    const Ran frames = run("", "--frames -1");
    EXPECT_EQ(frames.status, 2);
    EXPECT_NE(frames.out.find("--frames must be a whole number of at least 0"), std::string::npos)
        << frames.out;
    const Ran unknown = run("", "--no-such-flag");
    EXPECT_EQ(unknown.status, 2);
    const Ran help = run("", "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
}

} // namespace
