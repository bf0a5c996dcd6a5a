// Local files: only a regular file is read, appended to or replaced; a link is never followed,
// a pipe or device never waited on, and a read is bounded.
#include "pref_test_dir.h"

#include "platform/app/toml_file.h"
#include "platform/core/local_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace th::testing {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class LocalFileTest : public ::testing::Test {
  protected:
    fs::path at(const std::string& name) const { return dir.path() / name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(at(name), std::ios::binary) << text;
    }
    fs::path pipe(const std::string& name) const {
        EXPECT_EQ(::mkfifo(at(name).c_str(), 0600), 0);
        return at(name);
    }
    fs::path link(const std::string& name, const fs::path& target) const {
        fs::create_symlink(target, at(name));
        return at(name);
    }
    TempDir dir;
};

TEST_F(LocalFileTest, ReadsRegularFilesOnlyAtTheirSizeAndWithinTheBound) {
    write("plain.txt", "hello\n");
    write("big.txt", std::string(1001, 'x'));
    write("full.txt", std::string(1000, 'y'));
    struct Case {
        std::function<fs::path()> make;
        LocalFileText::Status status;
        std::string text_or_error; // the text when read, else a part of the error
    };
    const std::vector<Case> cases = {
        {[&] { return at("plain.txt"); }, LocalFileText::Status::read, "hello\n"},
        {[&] { return at("full.txt"); }, LocalFileText::Status::read, std::string(1000, 'y')},
        {[&] { return at("absent.txt"); }, LocalFileText::Status::missing, "does not exist"},
        {[&] { return at("big.txt"); }, LocalFileText::Status::refused,
         "is larger than 1000 bytes"},
        // A pipe with no writer would block an ordinary open for ever.
        {[&] { return pipe("fifo"); }, LocalFileText::Status::refused, "is not a regular file"},
        {[&] { return fs::path("/dev/zero"); }, LocalFileText::Status::refused,
         "is not a regular file"},
        {[&] { return dir.path(); }, LocalFileText::Status::refused, "is not a regular file"},
        // A link is refused even when it leads to a good file; what it leads to is not read.
        {[&] { return link("to-plain", at("plain.txt")); }, LocalFileText::Status::refused,
         "symbolic link"},
        {[&] { return link("to-zero", "/dev/zero"); }, LocalFileText::Status::refused,
         "symbolic link"},
        {[&] { return link("to-nowhere", at("gone")); }, LocalFileText::Status::refused,
         "symbolic link"},
    };
    for (const Case& c : cases) {
        const fs::path p = c.make();
        const LocalFileText r = read_local_file(p, 1000);
        EXPECT_EQ(r.status, c.status) << p;
        if (c.status == LocalFileText::Status::read) {
            EXPECT_EQ(r.text, c.text_or_error) << p;
            EXPECT_TRUE(r.error.empty()) << p;
        } else {
            EXPECT_TRUE(r.text.empty()) << p;
            EXPECT_NE(r.error.find(p.string()), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(c.text_or_error), std::string::npos) << r.error;
        }
    }
}

TEST_F(LocalFileTest, AFileTheKernelSaysIsEmptyIsStillReadToItsEnd) {
    // Files under /proc report a size of 0 and have text all the same.
    const LocalFileText r = read_local_file("/proc/self/status", 1 << 20);
    ASSERT_TRUE(r) << r.error;
    EXPECT_NE(r.text.find("Name:"), std::string::npos);
    EXPECT_FALSE(read_local_file("/proc/self/status", 10))
        << "the bound holds for such files as well";
}

TEST_F(LocalFileTest, FoldersOnTheWayToAFileMayBeLinks) {
    fs::create_directory(at("real"));
    write("real/settings.toml", "a = 1\n");
    link("through", at("real"));
    const LocalFileText r = read_local_file(at("through") / "settings.toml", 100);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.text, "a = 1\n");
}

TEST_F(LocalFileTest, AppendsOnlyToRegularFilesAndNeverThroughALink) {
    std::string error;
    ASSERT_TRUE(append_local_file(at("log.jsonl"), "one\n", error)) << error;
    ASSERT_TRUE(append_local_file(at("log.jsonl"), "two\n", error)) << error;
    EXPECT_EQ(contents(at("log.jsonl")), "one\ntwo\n");

    // A link to a file outside the folder: the file outside is left exactly as it was.
    write("outside.txt", "keep");
    const fs::path linked = link("linked.jsonl", at("outside.txt"));
    error.clear();
    EXPECT_FALSE(append_local_file(linked, "event\n", error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_EQ(contents(at("outside.txt")), "keep");

    // A pipe nobody reads: refused at once instead of waiting.
    const fs::path fifo = pipe("fifo.jsonl");
    error.clear();
    EXPECT_FALSE(append_local_file(fifo, "event\n", error));
    EXPECT_FALSE(error.empty());

    error.clear();
    EXPECT_FALSE(append_local_file(dir.path() / "no-such-folder" / "x", "event\n", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(LocalFileTest, ReplacesARegularFileWholeAndRefusesAnythingElse) {
    std::string error;
    write("report.csv", "old");
    ASSERT_TRUE(replace_local_file(at("report.csv"), "new", error)) << error;
    EXPECT_EQ(contents(at("report.csv")), "new");
    ASSERT_TRUE(replace_local_file(at("fresh.csv"), "made", error)) << error;
    EXPECT_EQ(contents(at("fresh.csv")), "made");

    write("outside.txt", "keep");
    const std::vector<fs::path> refused = {link("linked.csv", at("outside.txt")), pipe("fifo.csv"),
                                           at("sub")};
    fs::create_directory(at("sub"));
    for (const fs::path& p : refused) {
        error.clear();
        EXPECT_FALSE(replace_local_file(p, "x", error)) << p;
        EXPECT_FALSE(error.empty()) << p;
    }
    // What was there is still there, as it was (a rename would have put a file in the pipe's
    // place, as it would over a device), and no part file is left beside it.
    EXPECT_TRUE(fs::is_symlink(at("linked.csv")));
    EXPECT_EQ(contents(at("outside.txt")), "keep");
    struct stat st {};
    ASSERT_EQ(::lstat(at("fifo.csv").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

TEST_F(LocalFileTest, DesignerFilesAreReadTheSameWay) {
    write("ok.toml", "a = 1\n");
    std::string error;
    EXPECT_TRUE(read_toml_file(at("ok.toml"), error)) << error;
    const fs::path fifo = pipe("levels.toml");
    EXPECT_FALSE(read_toml_file(fifo, error));
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    link("linked.toml", at("ok.toml"));
    EXPECT_FALSE(read_toml_file(at("linked.toml"), error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
}

} // namespace
} // namespace th::testing
