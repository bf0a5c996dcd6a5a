// The designer's level table: the shipped file, and the messages for broken ones.
#include "scenes/level_data.h"

#include "platform/app/toml_file.h"
#include "platform/pref_test_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace th {
namespace {

// Loads level tables through load_level_data, shared_level_data and parse_level_data, and checks
// both the rows that come back and the start of the message when nothing does. A failed load gives
// a false result and puts its reason in the error argument, so the tests look at the two together.
// Broken tables are written to a scratch directory or passed as text, which fixes the file name
// and line number that each message must carry. One test calls parse_toml directly, for text that
// is valid TOML but holds no levels.
TEST(LevelData, ShippedTableHoldsFortyLevelsInOrder) {
    std::string error;
    const auto data = load_level_data(level_data_file(), error);
    // An ASSERT, because the lines below dereference data and would crash on a failed load.
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->levels.size(), 40u);
    for (size_t i = 0; i < data->levels.size(); ++i) {
        const LevelRow& r = data->levels[i];
        // Level numbers count from 1 and the index from 0, so index 0 must hold level 1 and index
        // 39 level 40.
        EXPECT_EQ(r.number, static_cast<int>(i) + 1);
        EXPECT_FALSE(r.waves.empty());
        EXPECT_GT(r.time, 0.0f);
        // A max_distance of 0 is allowed beside whatever min_distance; a nonzero one may not lie
        // below it.
        EXPECT_TRUE(r.max_distance == 0.0f || r.max_distance >= r.min_distance);
    }
    EXPECT_FLOAT_EQ(data->soldier.hitPoints, 100.0f);
    EXPECT_FLOAT_EQ(data->player.medicKitHeal, 50.0f);
}

TEST(LevelData, BrokenFilesAreRejectedWithFileLineAndField) {
    struct Case {
        const char* text;
        const char* message; // after "<file>:"
    };
    // The valid counterpart of the broken cases. It is loaded last from the same path, which shows
    // that the rejections came from the text and not from the place.
    const char* good = "[[level]]\nnumber = 1\nwaves = [2, 3]\nmin_distance = 8.0\nmax_distance = "
                       "0\nsingle_wave = 4\ntime = 90\n";
    // A wrong value is reported at its own line: min_distance = "far" is the fourth line, so "4:".
    // A missing field has no line, so the message gives that of its [[level]] header, "1:". For
    // the unclosed list only "3: " is fixed, and the wording after it is left open.
    const std::vector<Case> cases = {
        {"[[level]]\nnumber = 1\nmin_distance = 8.0\nmax_distance = 0\nsingle_wave = 4\ntime = "
         "90\n",
         "1: waves: missing"},
        {"[[level]]\nnumber = 1\nwaves = [2, \"x\"]\nmin_distance = 8\nmax_distance = "
         "0\nsingle_wave = 4\ntime = 90\n",
         "3: waves: each wave must be a whole number"},
        {"[[level]]\nnumber = 1\nwaves = [2]\nmin_distance = \"far\"\nmax_distance = "
         "0\nsingle_wave = 4\ntime = 90\n",
         "4: min_distance: must be a number"},
        {"[[level]]\nnumber = 1\nwaves = [2]\nmin_distance = 8\nmax_distance = 0\nsingle_wave = "
         "4.5\ntime = 90\n",
         "6: single_wave: must be a whole number"},
        {"[[level]]\nnumber = 1\nwaves = [2]\nmin_distance = 8\nmax_distance = 4\nsingle_wave = "
         "4\ntime = 90\n",
         "5: max_distance: must be 0"},
        {"[[level]]\nnumber = 2\nwaves = [2]\nmin_distance = 8\nmax_distance = 0\nsingle_wave = "
         "4\ntime = 90\n",
         "2: number: levels must come in order from 1"},
        {"[[level]]\nnumber = 1\nwaves = [2\n", "3: "},
        {"# nothing here\n", "1: level: no [[level]] tables"},
        {"[soldier]\nhit_pionts = 5\n[[level]]\nnumber = 1\nwaves = [1]\nmin_distance = "
         "8\nmax_distance = 0\nsingle_wave = 4\ntime = 90\n",
         "2: soldier.hit_pionts: unknown field"},
        {"[[level]]\nnumber = 1\nwaves = []\nmin_distance = 8\nmax_distance = 0\nsingle_wave = "
         "4\ntime = 90\n",
         "3: waves: must be a non-empty list"},
        // Not-a-number passes every range check, so non-finite numbers are refused by name.
        {"[[level]]\nnumber = 1\nwaves = [2]\nmin_distance = 8\nmax_distance = 0\nsingle_wave = "
         "4\ntime = nan\n",
         "7: time: must be a finite number"},
        {"[[level]]\nnumber = 1\nwaves = [2]\nmin_distance = -nan\nmax_distance = 0\nsingle_wave = "
         "4\ntime = 90\n",
         "4: min_distance: must be a finite number"},
        {"[[level]]\nnumber = 1\nwaves = [2]\nmin_distance = 8\nmax_distance = +inf\nsingle_wave = "
         "4\ntime = 90\n",
         "5: max_distance: must be a finite number"},
        {"[soldier]\nhit_points = nan\n[[level]]\nnumber = 1\nwaves = [1]\nmin_distance = "
         "8\nmax_distance = 0\nsingle_wave = 4\ntime = 90\n",
         "2: hit_points: must be a finite number"},
    };
    testing::TempDir scratch;
    const std::filesystem::path& dir = scratch.path();
    const std::filesystem::path file = dir / "levels.toml";
    for (const Case& c : cases) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the load below opens the file. Opening it also truncates, so a short case keeps no tail
        // of a longer one.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(load_level_data(file, error)) << c.text;
        // rfind with position 0 can match only at the very start, so this is a "starts with" test
        // and the message may go on after the expected part.
        EXPECT_EQ(error.rfind(file.string() + ":" + c.message, 0), 0u) << error;
    }
    std::ofstream(file) << good;
    std::string error;
    const auto data = load_level_data(file, error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->levels[0].waves, (std::vector<int>{2, 3}));
    std::string missing;
    EXPECT_FALSE(load_level_data(dir / "absent.toml", missing));
    // A file that cannot be opened has no line to report, so only its name is looked for.
    EXPECT_NE(missing.find("absent.toml"), std::string::npos);
}

// The parser recurses on nesting: a deep or huge file is refused before it reaches it.
TEST(LevelData, TheSharedTableIsReadOnceAndAgainOnlyWhenTheFileChanges) {
    th::testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "levels.toml";
    // Binary mode writes each "\n" as one byte on every platform.
    auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
    const std::string one =
        "[[level]]\nnumber = 1\nwaves = [2]\nmin_distance = 8\nmax_distance = 0\n"
        "single_wave = 4\ntime = 90\n";
    write(one);
    std::string error;
    const auto first = shared_level_data(file, error);
    ASSERT_TRUE(first) << error;
    // The pointers are compared, not the contents: an equal pointer means that no new table was
    // made, and a different one, as further down, that the file was read again.
    EXPECT_EQ(shared_level_data(file, error), first) << "every level shares the one table";
    EXPECT_EQ(first->levels.at(0).time, 90.0f);

    // The new text is longer than the old, so the file's size changes even if both writes get the
    // same timestamp.
    write(one + "[[level]]\nnumber = 2\nwaves = [3]\nmin_distance = 8\nmax_distance = "
                "0\nsingle_wave = 4\ntime = 60\n");
    const auto second = shared_level_data(file, error);
    ASSERT_TRUE(second) << error;
    EXPECT_NE(second, first);
    ASSERT_EQ(second->levels.size(), 2u);
    EXPECT_EQ(first->levels.size(), 1u) << "a table handed out stays as it was";

    // A broken file is said every time it is asked for, and the file mended is read again.
    for (int i = 0; i < 2; ++i) {
        write("[[level]]\nnumber = 1\n");
        // Cleared so that the second turn cannot pass on the message left by the first.
        error.clear();
        EXPECT_FALSE(shared_level_data(file, error));
        EXPECT_NE(error.find("waves: missing"), std::string::npos) << error;
    }
    write(one);
    const auto mended = shared_level_data(file, error);
    ASSERT_TRUE(mended) << error;
    // One level again: neither the two-level table read earlier nor the failure just before may be
    // served here.
    EXPECT_EQ(mended->levels.size(), 1u);
    std::filesystem::remove(file);
    EXPECT_FALSE(shared_level_data(file, error)) << "a file gone is gone, whatever was read before";
}

TEST(LevelData, DeepOrHugeFilesAreRefusedBeforeTheyAreParsed) {
    auto repeat = [](std::string_view s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    struct Case {
        std::string text;
        const char* message; // after "levels.toml:"
    };
    const std::vector<Case> cases = {
        {"[" + repeat("a.", 50000) + "a]\n", "1: nested deeper than 32 levels"},
        {"\n" + repeat("a.", 50000) + "a = 1\n", "2: nested deeper than 32 levels"},
        {"x = " + repeat("[", 50000) + repeat("]", 50000) + "\n",
         "1: nested deeper than 32 levels"},
        {"x = " + repeat("{a = ", 50000) + "1" + repeat("}", 50000) + "\n",
         "1: nested deeper than 32 levels"},
        {"# " + std::string(5 * 1024 * 1024, 'x') + "\n", " the file is larger than"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_level_data(c.text, "levels.toml", error));
        EXPECT_EQ(error.rfind(std::string("levels.toml:") + c.message, 0), 0u) << error;
    }
    // Brackets and dots inside strings and comments nest nothing: this table is read whole.
    const std::string quoted =
        "# " + repeat("[a.", 100) + "\n" + "[[level]]\nnumber = 1\nwaves = [1]\n" +
        "min_distance = 8.5\nmax_distance = 0\nsingle_wave = 4\ntime = 90\n" + "[soldier]\n#\"\n" +
        "[player]\n" + "\n# '''" + repeat("[", 100) + "\n";
    std::string error;
    const auto data = parse_level_data(quoted, "levels.toml", error);
    EXPECT_TRUE(data) << error;
    // In c the escaped quote and the two plain ones after it do not close the string, and of the
    // four quotes at its end the first is content. The keys are no level fields, so the text goes
    // to parse_toml.
    const std::string strings = "a = \"" + repeat("[{.", 100) + "\\\"\"\nb = '''\n" +
                                repeat("[.\n", 100) + "'''\nc = \"\"\"\\\"\"\"" + repeat("[", 100) +
                                "\"\"\"\"\nd = '" + repeat(".", 99) + "'\n";
    std::string parsed_error;
    EXPECT_TRUE(parse_toml(strings, "strings.toml", parsed_error)) << parsed_error;
}

} // namespace
} // namespace th
