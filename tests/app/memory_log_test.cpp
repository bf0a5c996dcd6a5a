// The memory log of a bot run: its header, then one line per level started, numbered in the run.
#include "app/memory_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace th {
namespace {

std::vector<std::string> lines_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(MemoryLog, WritesOneLinePerLevelStarted) {
    // mkdtemp replaces the six X's in place, so the pattern has to be a string that can be written
    // to.
    std::string folder =
        (std::filesystem::temp_directory_path() / "tarnhollow-memory-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(folder) / "memory.csv";
    {
        // The block ends the log's life before the file is read back, so no line is still waiting
        // in a buffer by then.
        MemoryLog log;
        std::string error;
        ASSERT_TRUE(log.open(file, error)) << error;
        log.level_started(40);
        log.level_started(40); // lost and played again
        log.level_started(1);
    }
    const std::vector<std::string> lines = lines_of(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "run_level,level,resident_kb,heap_kb");
    // The first number counts starts in the run and the second is the level: level 40 started
    // twice gives 1,40 and 2,40, not one line.
    const char* starts[] = {"1,40,", "2,40,", "3,1,"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i + 1].rfind(starts[i], 0), 0u) << lines[i + 1];
        // The whole line has to match, and the two memory figures have to begin with 1 to 9, so a
        // reading of 0 fails.
        EXPECT_TRUE(std::regex_match(lines[i + 1], std::regex(R"(\d+,\d+,[1-9]\d*,[1-9]\d*)")))
            << lines[i + 1];
    }
    std::filesystem::remove_all(folder);
}

TEST(MemoryLog, SaysWhyItCannotWrite) {
    MemoryLog log;
    std::string error;
    EXPECT_FALSE(log.open("/nonexistent-folder/memory.csv", error));
    EXPECT_NE(error.find("cannot write the memory log /nonexistent-folder/memory.csv"),
              std::string::npos)
        << error;
    log.level_started(1); // nothing to write to, nothing happens
}

} // namespace
} // namespace th
