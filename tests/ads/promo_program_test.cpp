// The real program against promotion sites on this machine: a hostile or broken site leaves the
// game smooth, small and showing its built-in material; the site of scripts/promo-site.sh
// replaces the built-in games.
#include "promo_fixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

// Declared outside the namespaces so that it names the C library's variable; inside th::testing it
// would be a different one.
extern char** environ;

namespace th::testing {
namespace {

using namespace std::chrono_literals;

// Outcome of one finished program. status is the raw wait status, so 0 means a normal exit with
// code 0, and a death by signal is non-zero. It stays -1 when the program could not be started.
struct ProgramRun {
    int status = -1;
    long max_rss_kb = 0;
    double seconds = 0;
    std::string out;
};

/// Runs `args` (the program first) with its output in `out_file`; waits for it.
ProgramRun run_program(const std::vector<std::string>& args,
                       const std::filesystem::path& out_file) {
    // argv needs writable, null-terminated strings. Its pointers lead into this copy, which
    // therefore has to stay unchanged until the spawn.
    std::vector<std::string> a = args;
    std::vector<char*> argv;
    for (std::string& s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Comes after the open, since the actions run in order: duplicating first would send the error
    // output to the test's own output instead of the file.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    ProgramRun r;
    const auto t0 = std::chrono::steady_clock::now();
    // Does no search of PATH, so the first argument has to be a path to the program.
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) return r;
    posix_spawn_file_actions_destroy(&files);
    rusage usage{};
    // wait4 gives the usage of this one child. The total over all children would carry the highest
    // peak of earlier runs into later ones and spoil the memory comparison.
    wait4(pid, &r.status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.max_rss_kb = usage.ru_maxrss;
    std::ifstream in(out_file);
    r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

/// The longest frame `wait-real` reported, in milliseconds (-1 when it reported none).
double longest_frame(const std::string& out) {
    std::smatch m;
    // Stays below zero when no line matches, which lets a caller tell a missing report from a
    // short frame.
    double longest = -1;
    std::string rest = out;
    const std::regex line(R"(wait-real: \d+ frames, the longest ([0-9.]+) ms)");
    while (std::regex_search(rest, m, line)) {
        // m points into rest, so the number is read before rest is replaced by what follows the
        // match. With reports of 21.5 and 33.0 ms the result is 33.0.
        longest = std::max(longest, std::stod(m[1]));
        rest = m.suffix();
    }
    return longest;
}

// Played against each bad site. It checks icons and pictures but not links, because the
// bad_pictures site does serve a campaign file. The last pattern takes only lower-case letters
// after com.tarnhollow., so neither a hostile id nor one of the com.promo ids can match it.
const char* built_in_only_script = R"(set-network online
expect-scene preloading
frames 2
wait-real 2.5
press PreloadCanvas/ConsentDialog/Box/YesButton
wait-scene main_menu 20
frames 2
press MenuCanvas/Languages/EnglishButton
wait-real 1.5
expect-promo icons 0
expect-promo pictures 0
expect-active MenuCanvas/MainMenu/PromoTile
expect-picture MenuCanvas/MainMenu/PromoTile/Icon promo/icons\.jpg#
press MenuCanvas/MainMenu/PromoTile
expect-log ^link opened: https://store\.tarnhollow\.example/store/apps/details\?id=com\.tarnhollow\.[a-z]+$
)";

class PromoProgramTest : public PromoTest {
  protected:
    // Runs the program on a script. The script, data folder and output all carry `name`, so runs
    // share no saved state, and the fixed seed keeps their random draws alike. The parameter hides
    // the fixture's site().
    ProgramRun play(const std::string& site, const std::string& script_text,
                    const std::string& name) {
        const auto script = dir.path() / (name + ".th");
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before the program reads it.
        std::ofstream(script) << script_text;
        const auto data = dir.path() / ("data_" + name);
        return run_program({TARNHOLLOW_BINARY, "--headless", "--seed", "7", "--data-dir",
                            data.string(), "--promo-site", site, "--script", script.string()},
                           dir.path() / (name + ".out"));
    }
    /// The data folder of run `name` holds nothing but the saved state and the analytics file.
    void expect_nothing_stored(const std::string& name) {
        for (const auto& f : std::filesystem::directory_iterator(dir.path() / ("data_" + name))) {
            const std::string file = f.path().filename().string();
            // rfind at position 0 is a prefix test: any ending after saved_state passes, while the
            // other three names have to match exactly.
            EXPECT_TRUE(file.rfind("saved_state", 0) == 0 || file == "analytics.jsonl" ||
                        file == "ad_network.toml" || file == "remote_config.toml")
                << "stored: " << file;
        }
    }
};

TEST_F(PromoProgramTest, AHostileSiteLeavesTheGameSmoothSmallAndShowingItsOwnMaterial) {
    // Hides the fixture's flag of the same name, which serves only the fixture's own server.
    // Declared before the servers here, so it outlives the handlers that read it.
    std::atomic<bool> closing{false};
    // Answers with one byte every 50 ms until closing is set. A non-zero `announced` is sent as
    // the body's length; 0 gives a chunked answer without one. At 20 bytes a second, two gigabytes
    // would take over three years.
    auto drip = [&closing](httplib::Response& res, size_t announced) {
        auto provider = [&closing](size_t, httplib::DataSink& sink) {
            if (closing) return false;
            sink.write("a", 1);
            std::this_thread::sleep_for(50ms);
            return true;
        };
        // The two calls want providers of different shapes, hence the wrapper that drops the
        // length. It holds provider by value because the body is sent after drip has returned.
        if (announced)
            res.set_content_provider(
                announced, "image/jpeg",
                [provider](size_t o, size_t, httplib::DataSink& s) { return provider(o, s); });
        else
            res.set_chunked_content_provider("text/plain", provider);
    };
    LoopbackServer other; // the port redirects lead to: it drips for ever
    other.routes().Get(R"(/(.*))",
                       [&](const httplib::Request&, httplib::Response& res) { drip(res, 0); });
    ASSERT_TRUE(other.start());
    const std::string id = "/" + Application::identifier();
    std::string lying = as_text(grid_picture(512)->encode_jpeg());
    const size_t sof = lying.find("\xFF\xC0");
    // In the frame header the height starts 5 bytes after the marker and the width 7. Setting both
    // high bytes turns 512 (0x0200) into 59904 (0xEA00), a picture of over 14 GB at four bytes a
    // pixel.
    lying[sof + 5] = lying[sof + 7] = '\xEA';
    const std::string wrong_sheet = as_text(grid_picture(256)->encode_jpeg());
    struct Case {
        const char* name;
        std::function<void(httplib::Server&)> routes;
    };
    const Case cases[] = {
        {"drips",
         [&](httplib::Server& s) {
             s.Get(R"(/(.*))",
                   [&](const httplib::Request&, httplib::Response& res) { drip(res, 0); });
         }},
        {"two_gigabytes",
         [&](httplib::Server& s) {
             s.Get(R"(/(.*))", [&](const httplib::Request&, httplib::Response& res) {
                 // The cast comes before the shift, because 2 << 30 does not fit an int.
                 drip(res, size_t(2) << 30);
             });
         }},
        {"error_500",
         [](httplib::Server& s) {
             s.Get(R"(/(.*))",
                   [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
         }},
        {"to_file",
         [](httplib::Server& s) {
             s.Get(R"(/(.*))", [](const httplib::Request&, httplib::Response& res) {
                 res.set_redirect("file:///etc/passwd");
             });
         }},
        {"to_other_port",
         [&](httplib::Server& s) {
             s.Get(R"(/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
                 // Keeps the path, so a client that follows lands on the matching address of the
                 // dripping server.
                 res.set_redirect(other.url(req.path));
             });
         }},
        {"bad_pictures",
         [&](httplib::Server& s) {
             s.Get(id + "/compaign.html", [](const httplib::Request&, httplib::Response& res) {
                 // Six entries, which make three pairs of id and name. The even number and the
                 // closing comma keep the ids of campaign_text() in the places where ids are read.
                 std::string hostile = "com.a;rm -rf ~,$(touch /tmp/x),\"q'\",a b c,é," +
                                       std::string(10 * 1024, 'z') + ",";
                 res.set_content(hostile + campaign_text(), "text/plain");
             });
             s.Get(id + "/ads.jpg", [&](const httplib::Request&, httplib::Response& res) {
                 res.set_content(wrong_sheet, "image/jpeg");
             });
             s.Get(R"(/inst/(\d)\.jpg)", [&](const httplib::Request&, httplib::Response& res) {
                 res.set_content(lying, "image/jpeg");
             });
         }},
    };
    // A run against nothing at all, for the figures to compare with.
    const ProgramRun baseline = play("http://127.0.0.1:1/", built_in_only_script, "baseline");
    // Stops here on failure, since the memory limit below is measured from this run.
    ASSERT_EQ(baseline.status, 0) << baseline.out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer hostile;
        c.routes(hostile.routes());
        ASSERT_TRUE(hostile.start());
        const ProgramRun r = play(hostile.url("/"), built_in_only_script, c.name);
        // Set before stop() so that dripping handlers end and their threads can finish; cleared
        // afterwards so that the next case drips again.
        closing = true;
        hostile.stop();
        closing = false;
        EXPECT_EQ(r.status, 0) << r.out;
        const double frame = longest_frame(r.out);
        // Without this a run that reported no frames would pass the upper limit with its -1.
        EXPECT_GE(frame, 0) << r.out;
        // These sites never finish an answer (or redirect to one that does not): a frame that
        // waited for it would last until the request's own limit, many seconds. A second is far
        // above any stall a busy machine gives a frame, and far below that.
        EXPECT_LT(frame, 1000.0) << "a frame waited";
        // Allows 64 MB over the baseline, far less than decoding the lying picture would take.
        EXPECT_LT(r.max_rss_kb, baseline.max_rss_kb + 64 * 1024) << "memory grew";
        expect_nothing_stored(c.name);
        std::printf("[ figures  ] %-14s longest frame %6.1f ms (baseline %.1f), peak memory %ld kB "
                    "(baseline %ld kB), "
                    "run %.1f s\n",
                    c.name, frame, longest_frame(baseline.out), r.max_rss_kb, baseline.max_rss_kb,
                    r.seconds);
    }
    closing = true;
}

TEST_F(PromoProgramTest, ThePromotionSiteOfTheScriptReplacesTheBuiltInGames) {
    const std::filesystem::path binary_dir = std::filesystem::path(TARNHOLLOW_BINARY).parent_path();
    const std::string site_bin = "PROMO_SITE_BIN=" + (binary_dir / "promo_site").string();
    std::vector<std::string> args = {
        "/bin/bash", std::string(TARNHOLLOW_SOURCE_DIR) + "/scripts/promo-site.sh", "0"};
    std::vector<char*> argv;
    for (std::string& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e)
        env_strings.emplace_back(*e);
    env_strings.push_back(site_bin);
    // Pointers are taken only once env_strings is complete, because a growing vector moves its
    // strings.
    std::vector<char*> env;
    for (std::string& s : env_strings)
        env.push_back(s.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, (dir.path() / "site.out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Added after the open action, so the output path is resolved before the child changes to the
    // source folder.
    posix_spawn_file_actions_addchdir_np(&files, TARNHOLLOW_SOURCE_DIR);
    pid_t site = 0;
    ASSERT_EQ(posix_spawn(&site, argv[0], &files, nullptr, argv.data(), env.data()), 0);
    posix_spawn_file_actions_destroy(&files);
    // The site takes a free port of its own and names it on its first line (no other program can
    // take it between a look-up and the site's start).
    int port = 0;
    const std::regex listening(R"(promotion site on http://127\.0\.0\.1:(\d+)/)");
    // Up to 1200 looks 25 ms apart, about 30 seconds. The file is opened anew each time because
    // the site is still writing to it.
    for (int i = 0; i < 1200 && port == 0; ++i) {
        std::ifstream in(dir.path() / "site.out");
        const std::string out((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        std::smatch m;
        if (std::regex_search(out, m, listening))
            port = std::stoi(m[1]);
        else
            std::this_thread::sleep_for(25ms);
    }
    ASSERT_NE(port, 0) << "the promotion site did not start";
    // The downloads are awaited before the menu is entered. The icon's address shows that the
    // site's sheet is in use; the link pattern is the one the built-in games satisfy too, so it
    // would not prove that alone.
    const ProgramRun r =
        play("http://127.0.0.1:" + std::to_string(port) + "/", R"(set-network online
expect-scene preloading
frames 2
wait-promo links 1
wait-promo icons 1
wait-promo pictures 1
expect-promo links 1
expect-promo icons 1
expect-promo pictures 1
press PreloadCanvas/ConsentDialog/Box/YesButton
wait-scene main_menu 20
frames 2
press MenuCanvas/Languages/EnglishButton
frames 2
expect-picture MenuCanvas/MainMenu/PromoTile/Icon ^http://127\.0\.0\.1:[0-9]+/com\.tarnhollow\.game/ads\.jpg#
press MenuCanvas/MainMenu/PromoTile
expect-log ^link opened: https://store\.tarnhollow\.example/store/apps/details\?id=com\.tarnhollow\.[a-z]+$
)",
             "site");
    // The site runs until told to stop. It is then waited for so that no dead process is left, and
    // its status is not checked because a signal ends it.
    kill(site, SIGTERM);
    int status = 0;
    waitpid(site, &status, 0);
    EXPECT_EQ(r.status, 0) << r.out;
}

} // namespace
} // namespace th::testing
