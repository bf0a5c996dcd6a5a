// A seeded run of the game comes out the same, frame for frame: the bot's twelve levels (their
// every frame's state and sounds, as a record holds them) and a small balancing study (its
// tables) digest to the values taken from the game as it plays now. Work that only makes the game
// faster keeps them; anything that changes what the game does (a rule, a designer number, the
// order of a sum in the physics) changes them. When a change is meant to make the game play
// otherwise, the failure message gives the new values to put here.
#include "app/program_run.h"
#include "platform/core/operation_table.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace {

using namespace th::testing;

/// FNV-1a of `text`, as 16 hex digits.
std::string digest(const std::string& text) {
    return fmt::format("{:016x}", th::name_hash(text));
}

/// Everything of a record from its frames on: the header's build, data and clock lines differ
/// between programs and runs; the frames and the end do not.
std::string frames_of(const std::string& record) {
    const size_t at = record.find("\nframes\n");
    return at == std::string::npos ? std::string() : record.substr(at);
}

size_t frame_lines(const std::string& frames) {
    size_t n = 0;
    for (size_t at = frames.find("\nf "); at != std::string::npos; at = frames.find("\nf ", at + 1))
        ++n;
    return n;
}

TEST(RunDigest, TheBotsTwelveLevelsPlayFrameForFrameAsBefore) {
    Folder dir;
    const Ran run =
        tarnhollow({"--autoplay", "12", "--seed", "7", "--date", "2026-12-24", "--data-dir",
                    (dir / "data").string(), "--record", (dir / "run.rec").string()},
                   dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string frames = frames_of(slurp(dir / "run.rec"));
    ASSERT_FALSE(frames.empty()) << "the record has no frames";
    EXPECT_EQ(frame_lines(frames), 11834u);
    EXPECT_EQ(digest(run.out), "020f6e9974c6d3f2") << run.out;
    EXPECT_EQ(digest(frames), "9d7a4a7242586d8d")
        << "the frames of the run differ from the game's before; when the game is meant to play "
           "otherwise now, put "
           "the new digests here";
}

TEST(RunDigest, AStudysTablesComeOutAsBefore) {
    Folder dir;
    const Ran run = tarnhollow(
        {"--balance", "3", "--levels", "12", "--seed", "11", "--out", (dir / "study").string()},
        dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    const struct {
        const char* table;
        const char* digest;
    } tables[] = {
        {"levels.csv", "9de4f831e222c469"},  {"players.csv", "c3b2131661db8363"},
        {"summary.csv", "7506d915080df957"}, {"coins.csv", "aecfb09d3fc24df0"},
        {"weapons.csv", "0949567b8e6486e1"},
    };
    for (const auto& t : tables) {
        const std::string text = slurp(dir / "study" / t.table);
        EXPECT_FALSE(text.empty()) << t.table;
        EXPECT_EQ(digest(text), t.digest) << t.table << ":\n" << text;
    }
}

} // namespace
