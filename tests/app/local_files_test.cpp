// The program and the files of this machine it is pointed at: a pipe, a device or a link where a
// settings file, the events file, a record or a memory log is expected neither hangs the game nor
// is followed, replaced or filled.
#include "app/program_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using namespace th::testing;

// Uses lstat, which looks at the name itself: a link that leads to a pipe is not a pipe here, and
// a name that does not exist gives false.
bool a_pipe(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A bound on a run that would otherwise hang: it is asked to quit then and the test fails on it.
constexpr double hang_bound = 90;

// A pipe with nobody at its other end blocks a plain open for reading until a writer comes, and
// none comes here. The run has to end by itself with its level played, and has to leave the pipes
// as they were.
TEST(LocalFiles, PipesInTheDataFolderDoNotHangStartUp) {
    Folder dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    for (const char* name : {"ad_network.toml", "remote_config.toml", "analytics.jsonl"})
        ASSERT_EQ(::mkfifo((data / name).c_str(), 0600), 0);
    // A limit above zero also makes tarnhollow choose SDL's offscreen video driver and send
    // SIGTERM once the 90 seconds are up.
    const Ran r =
        tarnhollow({"--autoplay", "1", "--data-dir", data.string()}, dir.path, hang_bound);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("level 1"), std::string::npos) << r.out;
    for (const char* name : {"ad_network.toml", "remote_config.toml", "analytics.jsonl"})
        EXPECT_TRUE(a_pipe(data / name)) << name << " was replaced";
    EXPECT_NE(r.err.find("analytics.jsonl: is not a regular file"), std::string::npos) << r.err;
}

TEST(LocalFiles, ALinkedEventsFileIsNotFollowed) {
    Folder dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    { std::ofstream(dir / "elsewhere.txt") << "mine\n"; }
    // The link's target holds known text, so an event line appended through the link would show up
    // in the comparison below.
    fs::create_symlink(dir / "elsewhere.txt", data / "analytics.jsonl");
    const Ran r =
        tarnhollow({"--autoplay", "1", "--data-dir", data.string()}, dir.path, hang_bound);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir / "elsewhere.txt"), "mine\n");
    EXPECT_NE(r.err.find("symbolic link"), std::string::npos) << r.err;
}

TEST(LocalFiles, ARecordOrMemoryLogIsNeverWrittenOverSomethingThatIsNotAFile) {
    Folder dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    { std::ofstream(dir / "elsewhere.txt") << "mine\n"; }
    fs::create_symlink(dir / "elsewhere.txt", dir / "link");
    // Each target gets a data folder of its own, such as data-pipe, so its runs do not start from
    // what another target's runs saved.
    for (const char* target : {"pipe", "folder", "link"}) {
        SCOPED_TRACE(target);
        const fs::path data = dir / (std::string("data-") + target);
        const Ran record = tarnhollow(
            {"--autoplay", "1", "--data-dir", data.string(), "--record", (dir / target).string()},
            dir.path, hang_bound);
        // A record that cannot be written ends the run with 2, while the memory log below gives 1.
        EXPECT_EQ(record.status, 2) << record.err;
        EXPECT_NE(record.err.find("--record: cannot write " + (dir / target).string()),
                  std::string::npos)
            << record.err;
        const Ran memory = tarnhollow({"--autoplay", "1", "--data-dir", data.string(),
                                       "--memory-log", (dir / target).string()},
                                      dir.path, hang_bound);
        EXPECT_EQ(memory.status, 1) << memory.err;
        EXPECT_NE(memory.err.find("cannot write the memory log " + (dir / target).string()),
                  std::string::npos)
            << memory.err;
    }
    EXPECT_TRUE(a_pipe(dir / "pipe"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(slurp(dir / "elsewhere.txt"), "mine\n");
    // A file begun under a temporary name beside the targets and then given up would still be
    // lying here.
    for (const auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

TEST(LocalFiles, AReplayOfADeviceOrPipeIsRefusedAtOnce) {
    Folder dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // The device never reaches an end, the pipe has no writer and the last one is a folder, so the
    // kind of file has to be checked before anything is read.
    for (const fs::path& file : {fs::path("/dev/zero"), dir / "pipe", dir.path}) {
        const Ran r = tarnhollow({"--replay", file.string(), "--data-dir", (dir / "d").string()},
                                 dir.path, hang_bound);
        EXPECT_EQ(r.status, 2) << file << r.err;
        EXPECT_NE(r.err.find("replay: cannot read " + file.string() + ": is not a regular file"),
                  std::string::npos)
            << r.err;
    }
}

} // namespace
