// Where the game finds its own data: beside the program, under the install prefix, or where it
// was pointed.
#include "platform/app/game_data.h"
#include "pref_test_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace th {
namespace {

namespace fs = std::filesystem;

TEST(GameData, ThisProgramFindsTheBuildTreesData) {
    set_game_data_dir({});
    const fs::path dir = game_data_dir();
    EXPECT_TRUE(holds_game_data(dir)) << dir;
    // Found beside the program (the test programs sit one folder below the build tree).
    EXPECT_EQ(fs::weakly_canonical(dir.parent_path()),
              fs::weakly_canonical(program_dir().parent_path()))
        << dir;
}

TEST(GameData, TheBuildTreeComesFirstThenTheInstallPrefix) {
    const auto c = game_data_candidates("/opt/game/bin");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], fs::path("/opt/game/bin/data"));
    EXPECT_EQ(c[1], fs::path("/opt/game/share/tarnhollow"));
    EXPECT_EQ(c[2], fs::path("/opt/game/data"));
}

TEST(GameData, AFolderCountsOnlyWithItsLevelTableAndAChosenFolderWins) {
    testing::TempDir scratch;
    const fs::path& dir = scratch.path();
    EXPECT_FALSE(holds_game_data(dir));
    std::ofstream(dir / "levels.toml") << "# empty\n";
    EXPECT_TRUE(holds_game_data(dir));
    set_game_data_dir(dir);
    EXPECT_EQ(game_data_dir(), dir);
    set_game_data_dir({});
    EXPECT_NE(game_data_dir(), dir);
}

} // namespace
} // namespace th
