// The desktop link opener: which addresses it opens, and that the opener gets the address as one
// argument exactly as it was, with no shell in between.
#include "platform/backends/desktop/desktop_link_opener.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace th {
namespace {

namespace fs = std::filesystem;

TEST(DesktopLinkOpener, OpensOnlyWebAndStoreAddresses) {
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://example.com/game", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/?q=1", true},
        {"market://details?id=com.tarnhollow.game", true},
        {"itms-apps://itunes.apple.com/app/id123", true},
        {"amzn://apps/android?p=com.tarnhollow.game", true},
        {"https://", false},
        {"https:///path", false},
        {"https:example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"market:", false},
        {"-https://example.com", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\t", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopLinkOpener::allowed(c.address), c.allowed) << c.address;
}

class LinkOpenerSpawn : public ::testing::Test {
  protected:
    LinkOpenerSpawn() {
        dir = fs::temp_directory_path() / ("th_links_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        program = (dir / "opener").string();
        // Writes each argument it gets followed by a NUL, so the exact bytes can be compared.
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \""
                               << (dir / "args").string() << "\"\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    ~LinkOpenerSpawn() override { fs::remove_all(dir); }
    std::string arguments_seen() const {
        std::ifstream in(dir / "args", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string program;
};

TEST_F(LinkOpenerSpawn, TheAddressReachesTheOpenerAsOneArgumentUntouched) {
    // Everything a shell would act on, none of which may take effect.
    const std::string address =
        "https://example.com/a;touch${IFS}" + (dir / "pwned").string() + "|$(id)`id`&'\"*?<>#frag";
    DesktopLinkOpener opener(program);
    EXPECT_EQ(opener.arguments(address), (std::vector<std::string>{program, address}));
    EXPECT_TRUE(opener.open(address));
    ASSERT_EQ(opener.running().size(), 1u);
    opener.wait_all();
    EXPECT_EQ(arguments_seen(), address + std::string(1, '\0'));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(LinkOpenerSpawn, AnOpenerThatStaysOpenNeverHoldsTheGame) {
    // A browser that keeps running after it took the address: the game quits without waiting for
    // it, and it lives on in a session of its own.
    std::ofstream(program) << "#!/bin/sh\nexec sleep 60\n";
    pid_t pid = 0;
    {
        DesktopLinkOpener opener(program);
        ASSERT_TRUE(opener.open("https://example.com/"));
        ASSERT_EQ(opener.running().size(), 1u);
        pid = opener.running().front();
    }
    EXPECT_EQ(::kill(pid, 0), 0) << "the opener was waited for or ended with the game";
    EXPECT_NE(::getsid(pid), ::getsid(0));
    ::kill(pid, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
}

TEST_F(LinkOpenerSpawn, ARefusedAddressStartsNothingAndSaysSo) {
    LogCapture log;
    DesktopLinkOpener opener(program);
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_TRUE(opener.running().empty());
    EXPECT_TRUE(log.contains("not a web or store address"));
    // The script would have created this, so its absence is a second sign that nothing ran.
    EXPECT_FALSE(fs::exists(dir / "args"));
}

TEST(DesktopLinkOpener, AMissingOpenerIsLoggedNotFatal) {
    LogCapture log;
    DesktopLinkOpener opener("/nonexistent/opener-program");
    // The address itself is an allowed one, so the false comes from the program that cannot be
    // started.
    EXPECT_FALSE(opener.open("https://example.com"));
    EXPECT_TRUE(opener.running().empty());
    EXPECT_TRUE(log.contains("could not be opened"));
}

} // namespace
} // namespace th
