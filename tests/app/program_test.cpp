// The program as a newcomer meets it: where there is no display it plays its demo level on a
// data folder of its own, and every mistake on the command line ends with status 2.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = -1;
    std::string out;
};

/// Runs the program with `args` under `env` (a shell prefix), standard error into the output.
Ran run(const std::string& env, const std::string& args) {
    const std::string command = env + " " + TARNHOLLOW_BINARY + " " + args + " 2>&1";
    Ran r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) r.out.append(buffer, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Program, WithoutADisplayTheDemoLevelIsPlayedInAThrowawayFolder) {
    const fs::path home = fs::temp_directory_path() / "th_program_no_display";
    fs::remove_all(home);
    fs::create_directories(home / "tmp");
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" + home.string() +
                            " XDG_DATA_HOME=" + (home / "data").string() + " TMPDIR=" + (home / "tmp").string();
    const Ran r = run(env, "--seed 4 --offline");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level 1 "), std::string::npos) << "the bot played the demo level:\n" << r.out;
    EXPECT_FALSE(fs::exists(home / "data" / "tarnhollow" / "saved_state.db")) << "the player's saved state is untouched";
    EXPECT_TRUE(fs::is_empty(home / "tmp")) << "the throwaway folder is gone";
    fs::remove_all(home);
}

TEST(Program, ADamagedSavedGameIsToldOnTheFirstScreen) {
    const fs::path dir = fs::temp_directory_path() / "th_program_damaged_store";
    fs::remove_all(dir);
    fs::create_directories(dir / "saved");
    std::ofstream(dir / "saved" / "saved_state.db") << "not a saved game but a shopping list\n";
    std::ofstream(dir / "notice.th") << R"(frames 1
expect-active PreloadCanvas/StoreNotice
expect-text-match PreloadCanvas/StoreNotice/Text moved to .* a fresh store was started
press PreloadCanvas/StoreNotice/OkButton
expect-inactive PreloadCanvas/StoreNotice
press PreloadCanvas/ConsentDialog/Box/YesButton
)";
    const Ran r = run("", "--headless --offline --script " + (dir / "notice.th").string() + " --data-dir " +
                              (dir / "saved").string());
    EXPECT_EQ(r.status, 0) << r.out;
    fs::remove_all(dir);
}

TEST(Program, UsageMistakesEndWithTwoAndAreSaidInWords) {
    const Ran frames = run("", "--frames -1");
    EXPECT_EQ(frames.status, 2);
    EXPECT_NE(frames.out.find("--frames must be a whole number of at least 0"), std::string::npos) << frames.out;
    const Ran unknown = run("", "--no-such-flag");
    EXPECT_EQ(unknown.status, 2);
    const Ran help = run("", "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
}

} // namespace
