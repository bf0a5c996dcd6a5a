// The ad-setting level from the remote configuration (file and address, and what goes wrong with
// them), the weekend rule, and the release latch.
#include "ads/ad_fixture.h"

#include "ads/ad_types.h"
#include "ads/read_date_starter.h"
#include "menus/preloadingscene.h"
#include "menus/saved_keys.h"
#include "platform/web/web_client.h"
#include "web/loopback_server.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace th::testing {
namespace {

using namespace std::chrono_literals;

// Gives each test its own folder and points the remote configuration at a file in it, which
// doesn't exist until `write_config` runs. The process id and the run counter in the folder's name
// keep parallel processes and successive tests apart.
class GatingTest : public AdsTest {
  protected:
    GatingTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("tarnhollow-gating-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        std::filesystem::create_directories(folder);
        // The AdsTest constructor has already reset RemoteConfig by now, so the path set here
        // stays.
        RemoteConfig::instance().use_file(folder / "remote_config.toml");
    }
    ~GatingTest() override {
        // With an error code, a failed removal is ignored instead of throwing out of a destructor,
        // which would end the process.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void write_config(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the next fetch. Earlier contents are replaced.
        std::ofstream(folder / "remote_config.toml", std::ios::binary) << text;
    }
    /// The reader on an object of its own; it fetches when created.
    read_date& reader() {
        SceneObject& o = engine.create_object("remote");
        return o.add<read_date>();
    }
    static inline int runs = 0;
    std::filesystem::path folder;
};

// In these cases only priority 1 depends on the day: it becomes 2 on Saturday and Sunday. The
// other values come through unchanged.
TEST_F(GatingTest, PriorityByDayOfTheWeek) {
    struct Case {
        int priority;
        const char* day;
        int level;
    } cases[] = {
        {1, "2026-12-26", 2}, // Saturday
        {1, "2026-12-27", 2}, // Sunday
        {1, "2026-12-23", 1}, // Wednesday
        {1, "2026-12-25", 1}, // Friday
        {2, "2026-12-23", 2}, {2, "2026-12-26", 2}, {0, "2026-12-26", 0},
        {0, "2026-12-23", 0}, {7, "2026-12-26", 7}, // used as it comes
    };
    // One reader serves all the cases, as it takes up the answer to every later `fetch()` too.
    reader();
    for (const Case& c : cases) {
        write_config("Priority = " + std::to_string(c.priority) + "\n");
        Clock::set_today(Clock::parse(c.day));
        RemoteConfig::instance().fetch();
        EXPECT_EQ(read_date::MyAdSettingValue, 0) << "not inside the call, on " << c.day;
        backend.frame();
        EXPECT_EQ(read_date::MyAdSettingValue, c.level)
            << "Priority " << c.priority << " on " << c.day;
        // Back to 0 for the next case's check that nothing changes inside the call. Without it the
        // 2 from the first Saturday would fail the Sunday case.
        read_date::MyAdSettingValue = 0;
    }
}

TEST_F(GatingTest, BeforeTheFirstFetchEveryGatedDecisionSeesLevelZero) {
    write_config("Priority = 2\n");
    // The ad object comes first because it runs half a second of frames to load its placements.
    // With the reader already there, those frames would answer its fetch and the level would no
    // longer be 0.
    ad_object();
    reader();
    EXPECT_EQ(read_date::MyAdSettingValue, 0);
    // The request is judged by the level at the time of the call. The level reaches 2 during the
    // next frame, yet no show follows from it.
    manager->ShowInterstitial(SettingsInterstitial, false);
    backend.frame();
    EXPECT_EQ(shows(interstitial), 0);
    EXPECT_EQ(read_date::MyAdSettingValue, 2) << "the fetch completed meanwhile";
}

TEST_F(GatingTest, ADevelopmentRunAlwaysUsesTheFullLevel) {
    Application::set_development_build(true);
    write_config("Priority = 0\n");
    reader();
    backend.frame();
    EXPECT_EQ(read_date::MyAdSettingValue, 2);
    // The fixture's destructor leaves this flag alone, so the test puts it back itself.
    Application::set_development_build(false);
}

TEST_F(GatingTest, BadConfigurationsReadAsZeroWithOneLogLine) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"\x01\x02 garbage = = [", "not readable"},
        {"Priority = \"two\"\n", "Priority not a whole number"},
        {"Priority = 1.5\n", "Priority not a whole number"},
        {"Priority = 99999999999\n", "Priority not a whole number"},
        {"Other = 3\n", nullptr}, // absent key: 0, nothing to complain about
    };
    // The fetch made on creation finds no file and logs a line of its own. The frame lets that
    // pass before the captures below start counting.
    reader();
    backend.frame();
    for (const Case& c : cases) {
        // A 5 comes from none of the texts, so a 0 afterwards proves that the bad configuration
        // wrote zero and didn't just leave the old level.
        read_date::MyAdSettingValue = 5;
        write_config(c.text);
        LogCapture log;
        RemoteConfig::instance().fetch();
        backend.frame();
        EXPECT_EQ(read_date::MyAdSettingValue, 0) << c.text;
        if (c.says) {
            EXPECT_EQ(log.count("remote configuration"), 1) << c.text;
            EXPECT_TRUE(log.contains(c.says)) << c.text;
        } else {
            EXPECT_EQ(log.count("remote configuration"), 0) << c.text;
        }
    }
}

TEST_F(GatingTest, AMissingFileReadsZero) {
    // The capture has to exist before the reader, whose creation starts the fetch that logs the
    // line.
    LogCapture log;
    reader();
    backend.frame();
    EXPECT_EQ(read_date::MyAdSettingValue, 0);
    EXPECT_EQ(log.count("remote configuration: no file"), 1);
}

/// The remote configuration served over HTTP on the loopback interface.
class RemoteAddressTest : public GatingTest {
  protected:
    RemoteAddressTest() : web(engine) {
        auto& r = server.routes();
        r.set_keep_alive_max_count(1); // the server stops without waiting out an idle connection
        r.Get("/config", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("Priority = 1\n", "text/plain");
        });
        // The body is a valid configuration on purpose: a reader that overlooked the status would
        // end up with 2, not 0.
        r.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("Priority = 2\n", "text/plain");
        });
        r.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("Priority = \"high\"\n", "text/plain");
        });
        // Holds the answer back for at least 300 * 10 ms = 3 s, well past the 1 s limit set below.
        // `closing` cuts the wait short at teardown.
        r.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 300 && !closing; ++i)
                std::this_thread::sleep_for(10ms);
            res.set_content("Priority = 2\n", "text/plain");
        });
        // Sends 13 bytes at a time without end, so only a limit can stop it: 4096 bytes are passed
        // with the 316th line, unless the 1 s timeout comes first.
        r.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                if (closing) return false;
                const std::string line = "Priority = 2\n";
                sink.write(line.data(), line.size());
                std::this_thread::sleep_for(1ms);
                return true;
            });
        });
        EXPECT_TRUE(server.start());
        RemoteConfig::instance().limits.total_timeout_ms = 1000;
        RemoteConfig::instance().limits.max_bytes = 4096;
    }
    ~RemoteAddressTest() override {
        // Set before `stop()`, so that the handlers still looping in "/slow" and "/endless" leave
        // and don't hold up the server's shutdown.
        closing = true;
        server.stop();
    }
    /// Runs frames until the fetch is answered (at most `limit` seconds); the slowest frame in
    /// milliseconds of wall time.
    double run_until_answered(double limit) {
        double slowest = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        // The deadline is in wall time because the server answers in real time, whatever the
        // engine's step. When it passes, `fetching()` is still above 0, which callers can check.
        while (RemoteConfig::instance().fetching() > 0 && std::chrono::steady_clock::now() < end) {
            const auto t0 = std::chrono::steady_clock::now();
            backend.frame();
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - t0)
                                            .count());
            // Sleeps outside the timed span, so the request gets time to proceed and the pause
            // doesn't count towards the slowest frame.
            std::this_thread::sleep_for(2ms);
        }
        return slowest;
    }
    LoopbackServer server;
    WebClient web;
    // Atomic because the test's thread sets it while the server's handlers read it on other
    // threads.
    std::atomic<bool> closing{false};
};

TEST_F(RemoteAddressTest, TheLevelComesFromTheAddress) {
    write_config("Priority = 2\n"); // the file is not read once an address is given
    // The address has to be set before the reader is created, since creation already fetches.
    RemoteConfig::instance().use_url(server.url("/config"));
    reader();
    EXPECT_EQ(read_date::MyAdSettingValue, 0);
    run_until_answered(5);
    // The fixture's day is a Wednesday, so the address's 1 stays 1 and can't be mistaken for the 2
    // in the file.
    EXPECT_EQ(read_date::MyAdSettingValue, 1);
}

TEST_F(RemoteAddressTest, BrokenAddressesReadZeroWithOneLineAndNeverHoldUpAFrame) {
    struct Case {
        const char* path;
        const char* says;
    } cases[] = {
        {"/broken", "status 500"},
        {"/text", "Priority not a whole number"},
        {"/slow", "remote configuration from"},
        {"/endless", "remote configuration from"},
        {"/nothing-here", "status 404"},
    };
    // No address is set yet, so this first fetch goes to the absent file. Its answer and log line
    // are out of the way before the cases begin.
    reader();
    backend.frame();
    for (const Case& c : cases) {
        read_date::MyAdSettingValue = 5;
        RemoteConfig::instance().use_url(server.url(c.path));
        LogCapture log;
        RemoteConfig::instance().fetch();
        // Ten seconds is far beyond the 1 s request limit, so running into it means the fetch was
        // never answered; the next check tells that apart from a level of 0.
        const double slowest = run_until_answered(10);
        EXPECT_EQ(RemoteConfig::instance().fetching(), 0) << c.path << " was never answered";
        EXPECT_EQ(read_date::MyAdSettingValue, 0) << c.path;
        EXPECT_EQ(log.count("remote configuration"), 1) << c.path;
        EXPECT_TRUE(log.contains(c.says)) << c.path;
        // The request itself takes up to a second: a frame that waited for it would take as long.
        EXPECT_LT(slowest, 500.0) << c.path << ": a frame waited for the network";
    }
}

TEST_F(RemoteAddressTest, AnUnreachableAddressReadsZero) {
    // Relies on nothing listening on port 1 of the local machine, so the connection itself fails
    // and there is no status to read.
    RemoteConfig::instance().use_url("http://127.0.0.1:1/config");
    LogCapture log;
    reader();
    run_until_answered(10);
    EXPECT_EQ(read_date::MyAdSettingValue, 0);
    EXPECT_EQ(log.count("remote configuration"), 1);
}

// The latch turns to 1 from 2016-05-28 on. 2016-04-30 and 2017-01-01 make sure whole dates are
// compared: the first has a later day number but an earlier month, the second a smaller month and
// day but a later year. The country "Pakistan" keeps it at 0 unless `ignore_country` is set.
TEST_F(AdsTest, TheReleaseLatch) {
    struct Case {
        const char* today;
        const char* country;
        bool ignore;
        int dev_rel;
    } cases[] = {
        {"2016-05-27", "", false, 0},        {"2016-05-28", "", false, 1},
        {"2016-04-30", "", false, 0},        {"2017-01-01", "", false, 1},
        {"2015-12-31", "", false, 0},        {"2016-05-28", "Pakistan", false, 0},
        {"2016-05-28", "Pakistan", true, 1}, {"2020-06-01", "Norway", false, 1},
    };
    for (const Case& c : cases) {
        // A stored 1 would hold for every later case, so each case starts with the key erased.
        keys::dev_rel.erase();
        keys::which_country.write(c.country);
        preloadingscene::ignore_country = c.ignore;
        read_date_starter::dev_release = false;
        Clock::set_today(Clock::parse(c.today));
        SceneObject& o = engine.create_object("latch");
        // The component decides as soon as it is added; no frame runs before the checks.
        o.add<read_date_starter>();
        EXPECT_EQ(keys::dev_rel.read(), c.dev_rel)
            << c.today << " " << c.country << " " << c.ignore;
        EXPECT_EQ(read_date_starter::dev_release, c.dev_rel == 1) << c.today;
    }
    // A static that the fixture doesn't restore, so it would carry over into later tests.
    preloadingscene::ignore_country = false;
    // Once written, it holds whatever the date.
    keys::dev_rel.write(1);
    // This date lies before the cut-off and would give 0 by itself, so reading 1 afterwards shows
    // that the stored value was kept.
    Clock::set_today(Clock::parse("2000-01-01"));
    engine.create_object("latch").add<read_date_starter>();
    EXPECT_TRUE(read_date_starter::dev_release);
    EXPECT_EQ(keys::dev_rel.read(), 1);
}

// Both dates are Saturdays, weekday 6. The rejected texts cover a day and a month that don't
// exist, the wrong field order, a missing leading zero, a trailing character, empty text and
// letters.
TEST(ClockTest, DatesAreReadWhole) {
    EXPECT_EQ(Clock::parse("2026-12-26")->weekday, 6);
    EXPECT_EQ(Clock::parse("2016-05-28")->weekday, 6);
    for (const char* bad :
         {"2026-02-30", "2026-13-01", "26-12-2026", "2026-1-01", "2026-12-26x", "", "abcd-ef-gh"})
        EXPECT_FALSE(Clock::parse(bad)) << bad;
}

} // namespace
} // namespace th::testing
