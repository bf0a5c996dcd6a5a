// Analytics events on a fresh installation, the file they go to and the collector's queue.
#include "promo_fixture.h"

#include "ads/Ads_Count_Analytics.h"
#include "ads/Level_Fail_Analytics.h"
#include "ads/analytics_starter.h"
#include "ads/level_Start_analytics.h"
#include "ads/level_complete_analytics.h"
#include "level/game_manager.h"
#include "menus/saved_keys.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <atomic>
#include <cstdlib>
#include <fstream>

namespace th::testing {
namespace {

std::vector<std::string> lines_of(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

/// The name and parameters of a line, without its time and sequence number.
std::string event_of(const std::string& line) {
    const size_t at = line.find("\"name\":");
    return at == std::string::npos ? line : line.substr(at);
}

class AnalyticsTest : public PromoTest {
  protected:
    AnalyticsTest() {
        // The first-run values of the counters.
        for (const keys::IntKey* k :
             {&keys::level_start_count, &keys::Orvane_ad_count, &keys::Reward_ad_count,
              &keys::Admob_ad_count, &keys::Home_ad_count})
            k->write(1);
        for (int n = 1; n <= 5; ++n)
            keys::level_no_fail_count.write(n, 1);
        keys::levels_unlocked.write(1);
        GameManager::level_no = 1;
    }
    ~AnalyticsTest() override { GameManager::level_no = 1; }
    /// Adds a reporter of class T on a new object and lets its first frame run.
    template <class T> T& report() {
        T& t = engine.create_object(std::string(T::static_type_name())).template add<T>();
        engine.step(1.0f / 60.0f);
        return t;
    }
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const std::string& l : lines_of(dir.path() / "analytics.jsonl"))
            out.push_back(event_of(l));
        return out;
    }
    Get_Data_From_Server& downloader = make_downloader();
    AnalyticsService service{engine, {dir.path(), {}}};
};

TEST_F(AnalyticsTest, AFreshInstallationReportsFirstStartsFailuresAndAds) {
    report<level_Start_analytics>();
    EXPECT_EQ(keys::level_start_count.read(), 2);
    report<level_Start_analytics>(); // a second start of level 1
    GameManager::level_no = 2;
    report<level_Start_analytics>();
    GameManager::level_no = 3;
    report<Level_Fail_Analytics>();
    EXPECT_EQ(keys::level_no_fail_count.read(3), 2);
    GameManager::level_no = 6;
    report<Level_Fail_Analytics>();
    EXPECT_FALSE(Prefs::has("level_no_6_fail_count"));
    auto& ads = downloader.object().add<Ads_Count_Analytics>();
    ads.Push_Ad_Data("orvane");
    ads.Push_Ad_Data("orvane");
    ads.Push_Ad_Data("reward");
    ads.Push_Ad_Data("banner"); // not a kind: nothing
    EXPECT_EQ(keys::Orvane_ad_count.read(), 3);
    GameManager::level_no = 4;
    keys::levels_unlocked.write(5);
    report<level_complete_analytics>(); // a replay of an earlier level
    GameManager::level_no = 5;
    report<level_complete_analytics>();
    EXPECT_EQ(events(), (std::vector<std::string>{
                            R"("name":"tarnh1_Level_Start","parameters":{"level_number":1}})",
                            R"("name":"tarnh1_Level_Start","parameters":{"level_number":2}})",
                            R"("name":"tarnh1_Level_no_3","parameters":{"_Fail_count_is":1}})",
                            R"("name":"tarnh1_For_Orvane","parameters":{"_Ad_count":1}})",
                            R"("name":"tarnh1_For_Orvane","parameters":{"_Ad_count":2}})",
                            R"("name":"tarnh1_For_Reward","parameters":{"_Ad_count":1}})",
                            R"("name":"tarnh1_Level_Complete","parameters":{"level_number":5}})",
                        }));
    const std::string first = lines_of(dir.path() / "analytics.jsonl").front();
    EXPECT_EQ(first.rfind("{\"time\":\"20", 0), 0u) << first;
}

TEST_F(AnalyticsTest, OneStarterStartsTheServiceAndHearsTheLogWithoutPassingItOn) {
    analytics_starter::exists = false;
    const size_t before = Log::listener_count();
    SceneObject& first = engine.create_object("AnalyticsStarter");
    auto& starter = first.add<analytics_starter>();
    EXPECT_EQ(Log::listener_count(), before + 1);
    EXPECT_NE(starter.log_handler(), 0u);
    // A second starter (the scene visited again) goes and listens to nothing.
    Handle<SceneObject> second(&engine.create_object("AnalyticsStarter"));
    second->add<analytics_starter>();
    for (int n = 0; n < 4; ++n)
        engine.step(1.0f / 60.0f);
    EXPECT_FALSE(second);
    EXPECT_EQ(Log::listener_count(), before + 1);
    EXPECT_TRUE(service.initialized());
    EXPECT_TRUE(starter.started);
    // What the log says while the starter listens never becomes an event.
    log_warning("the collector https://user:secret@collector.example/ refused the batch");
    engine.step(1.0f / 60.0f);
    EXPECT_TRUE(events().empty());
    engine.destroy(first);
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(Log::listener_count(), before);
    EXPECT_FALSE(analytics_starter::exists);
}

TEST_F(AnalyticsTest, AnEmptyAccountCodeOrNoAdObjectGivesBareNamesOrNothing) {
    downloader.account_name_is = "";
    report<level_Start_analytics>();
    downloader.object().add<Ads_Count_Analytics>().Push_Ad_Data("reward");
    EXPECT_EQ(events(),
              (std::vector<std::string>{R"("name":"_Level_Start","parameters":{"level_number":1}})",
                                        R"("name":"_For_Reward","parameters":{"_Ad_count":1}})"}));
    engine.destroy(downloader.object());
    engine.step(1.0f / 60.0f);
    GameManager::level_no = 2;
    report<level_Start_analytics>();
    EXPECT_EQ(events().size(), 2u);
    EXPECT_EQ(keys::level_start_count.read(), 2);
}

TEST_F(AnalyticsTest, AnUnwritableFolderLosesTheFileNotTheGame) {
    // A "folder" inside a plain file: no one, not even the superuser, can write there.
    std::ofstream(dir.path() / "plain") << "x";
    const auto locked = dir.path() / "plain" / "data";
    AnalyticsService blocked{engine, {locked, server.url("/nowhere")}};
    report<level_Start_analytics>();
    EXPECT_EQ(keys::level_start_count.read(), 2);
    EXPECT_FALSE(std::filesystem::exists(locked / "analytics.jsonl"));
    EXPECT_EQ(blocked.queued(), 1u); // waits in memory for the collector instead
}

TEST_F(AnalyticsTest, TheCollectorGetsEveryEventOnceInOrderEvenAfterItWasDownAndTheGameRestarted) {
    std::vector<std::string> received;
    std::atomic<bool> up{false};
    server.routes().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        if (!up) {
            res.status = 503;
            return;
        }
        std::lock_guard lock(mutex);
        received.push_back(req.body);
        res.set_content("ok", "text/plain");
    });
    {
        AnalyticsService first{engine, {dir.path(), server.url("/collect"), 2, 0.05}};
        for (int i = 0; i < 3; ++i)
            first.custom_event("e" + std::to_string(i), {{"k", i}});
        pump([] { return false; }, 0.5);
        EXPECT_EQ(first.queued(), 3u);
        // The last refusal is back before the game quits: a batch still on its way when the game
        // quits may reach the collector and be sent again by the next run (its "seq" tells).
        EXPECT_TRUE(pump([&] { return !first.sending(); }));
    } // the game quits with the collector down
    up = true;
    AnalyticsService second{engine, {dir.path(), server.url("/collect"), 2, 0.05}};
    EXPECT_EQ(second.queued(), 3u);
    second.custom_event("e3", {{"k", 3}});
    ASSERT_TRUE(pump([&] { return second.queued() == 0; }));
    pump([] { return false; }, 0.3);
    std::lock_guard lock(mutex);
    std::string all;
    for (const std::string& b : received)
        all += b;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "\"name\":\"e" + std::to_string(i) + "\"";
        const size_t at = all.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_EQ(all.find(name, at + 1), std::string::npos) << name << " sent twice";
        if (i > 0) {
            EXPECT_LT(all.find("\"name\":\"e" + std::to_string(i - 1) + "\""), at);
        }
    }
    EXPECT_EQ(received.size(), 2u); // batches of two
}

/// The "seq" numbers of the events in the posted batches, in the order they came.
std::vector<uint64_t> numbers_in(const std::vector<std::string>& batches) {
    std::vector<uint64_t> out;
    for (const std::string& b : batches)
        for (size_t at = b.find("\"seq\":"); at != std::string::npos;
             at = b.find("\"seq\":", at + 1))
            out.push_back(std::strtoull(b.c_str() + at + 6, nullptr, 10));
    return out;
}

TEST_F(AnalyticsTest, NumbersNeverRepeatOverRestartsEvenWhenNothingCanBeKept) {
    std::vector<std::string> received;
    server.routes().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        received.push_back(req.body);
        res.set_content("ok", "text/plain");
    });
    // A "folder" inside a plain file: neither the events, the queue nor what was sent is kept.
    std::ofstream(dir.path() / "plain") << "x";
    const auto locked = dir.path() / "plain" / "data";
    for (int run = 0; run < 3; ++run) {
        AnalyticsService s{engine, {locked, server.url("/collect"), 50, 0.05}};
        for (int i = 0; i < 2; ++i)
            s.custom_event("e", {{"run", run}});
        ASSERT_TRUE(pump([&] { return s.queued() == 0; }));
    }
    std::lock_guard lock(mutex);
    const std::vector<uint64_t> seqs = numbers_in(received);
    ASSERT_EQ(seqs.size(), 6u);
    for (size_t i = 1; i < seqs.size(); ++i)
        EXPECT_GT(seqs[i], seqs[i - 1]) << "a collector dropping repeats loses none";
}

TEST_F(AnalyticsTest, AnEventCutShortInTheQueueSpoilsNoOtherEvent) {
    std::vector<std::string> received;
    server.routes().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        received.push_back(req.body);
        res.set_content("ok", "text/plain");
    });
    // Two whole events, then one a full disk cut off in the middle of its line.
    const std::string first = AnalyticsService::json_line("2027-01-01T00:00:00Z", 11, "a", {}),
                      second = AnalyticsService::json_line("2027-01-01T00:00:01Z", 12, "b", {}),
                      torn = AnalyticsService::json_line("2027-01-01T00:00:02Z", 13, "c", {});
    std::ofstream(dir.path() / "analytics_queue.jsonl") << first << '\n'
                                                        << second << '\n'
                                                        << torn.substr(0, torn.size() / 2);
    LogCapture log;
    AnalyticsService s{engine, {dir.path(), server.url("/collect"), 50, 0.05}};
    EXPECT_EQ(log.count("was cut short; it is dropped"), 1);
    EXPECT_EQ(s.queued(), 2u);
    s.custom_event("after", {});
    const std::vector<std::string> lines = lines_of(s.queue_file());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], second);
    EXPECT_EQ(lines[2].rfind("{\"time\":", 0), 0u) << "the next event starts a line of its own";
    ASSERT_TRUE(pump([&] { return s.queued() == 0; }));
    std::lock_guard lock(mutex);
    const std::vector<uint64_t> seqs = numbers_in(received);
    ASSERT_EQ(seqs.size(), 3u);
    EXPECT_EQ(seqs[0], 11u);
    EXPECT_EQ(seqs[1], 12u);
    EXPECT_GT(seqs[2], 13u);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].find("00:00:02Z"), std::string::npos)
        << "nothing of the cut event is sent";
}

TEST_F(AnalyticsTest, AnEventAFullDiskCutShortIsNotRunOnByTheNext) {
    server.routes().Post("/down",
                         [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    const AnalyticsService::Settings settings{dir.path(), server.url("/down"), 50, 1000.0};
    {
        AnalyticsService s{engine, settings};
        s.custom_event("a", {});
        // The disk fills in the middle of the next event's line: the write stops short of it.
        const auto full_at = static_cast<rlim_t>(std::filesystem::file_size(s.queue_file()) + 20);
        rlimit was{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
        const auto signal_was = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = was;
        full.rlim_cur = full_at;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
        s.custom_event("b", {});
        ::setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, signal_was);
        EXPECT_EQ(std::filesystem::file_size(s.queue_file()), full_at) << "a line cut short";
        s.custom_event("c", {});
        EXPECT_EQ(s.queued(), 3u);
        const std::vector<std::string> lines = lines_of(s.queue_file());
        ASSERT_EQ(lines.size(), 3u);
        for (const std::string& l : lines) {
            EXPECT_EQ(l.rfind("{\"time\":", 0), 0u) << l;
            EXPECT_EQ(l.substr(l.size() - 2), "}}") << l;
        }
        EXPECT_TRUE(pump([&] { return !s.sending(); }));
    }
    AnalyticsService again{engine, settings};
    EXPECT_EQ(again.queued(), 3u);
}

TEST_F(AnalyticsTest, ANumberNoRunCouldHaveWrittenLosesNoEvent) {
    std::atomic<bool> up{false};
    std::vector<std::string> received;
    server.routes().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        if (!up) {
            res.status = 503;
            return;
        }
        std::lock_guard lock(mutex);
        received.push_back(req.body);
        res.set_content("ok", "text/plain");
    });
    const AnalyticsService::Settings settings{dir.path(), server.url("/collect"), 50, 0.05};
    // Damaged files: what the collector confirmed past any count, a waiting event numbered
    // at the very top.
    for (const char* sent : {"99999999999999999999\n", "18446744073709551615\n", "-1\n"}) {
        SCOPED_TRACE(sent);
        up = false;
        std::ofstream(dir.path() / "analytics_sent", std::ios::trunc) << sent;
        std::ofstream(dir.path() / "analytics_queue.jsonl", std::ios::trunc)
            << AnalyticsService::json_line("2027-01-01T00:00:00Z", 18446744073709551615u, "top", {})
            << '\n';
        {
            AnalyticsService s{engine, settings};
            EXPECT_EQ(s.queued(), 1u);
            s.custom_event("kept", {});
            EXPECT_TRUE(pump([&] { return !s.sending(); }));
        } // the game quits with the collector down
        up = true;
        AnalyticsService again{engine, settings};
        EXPECT_EQ(again.queued(), 2u) << "nothing waiting is taken as confirmed";
        EXPECT_TRUE(pump([&] { return again.queued() == 0; }));
    }
    pump([] { return false; }, 0.3);
    std::lock_guard lock(mutex);
    std::string all;
    for (const std::string& b : received)
        all += b;
    size_t kept = 0;
    for (size_t at = all.find("\"kept\""); at != std::string::npos;
         at = all.find("\"kept\"", at + 1))
        ++kept;
    EXPECT_EQ(kept, 3u) << "each run's event reaches the collector, once";
}

TEST_F(AnalyticsTest, AtMostTheCapWaitsTheOldestDroppedAndCounted) {
    server.routes().Post("/down",
                         [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    AnalyticsService::Settings settings{dir.path(), server.url("/down"), 50, 1000.0};
    settings.max_queued = 5;
    {
        LogCapture log;
        AnalyticsService s{engine, settings};
        for (int i = 0; i < 12; ++i)
            s.custom_event("e" + std::to_string(i), {});
        EXPECT_EQ(s.queued(), 5u);
        EXPECT_EQ(s.dropped(), 7u);
        EXPECT_EQ(log.count("the oldest are dropped"), 1) << "told once, not for every event";
        EXPECT_TRUE(pump([&] { return !s.sending(); }));
    }
    AnalyticsService again{engine, settings};
    EXPECT_EQ(again.queued(), 5u);
    std::vector<std::string> names;
    for (const std::string& l : lines_of(again.queue_file())) {
        const std::string e = event_of(l).substr(8); // past "name":"
        names.push_back(e.substr(0, e.find('"')));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"e7", "e8", "e9", "e10", "e11"}));
}

TEST_F(AnalyticsTest, TheQueueIsAppendedToAndWhatTheCollectorTookLeavesIt) {
    std::atomic<bool> up{false};
    std::vector<std::string> received;
    server.routes().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        if (!up) {
            res.status = 503;
            return;
        }
        std::lock_guard lock(mutex);
        received.push_back(req.body);
        res.set_content("ok", "text/plain");
    });
    AnalyticsService::Settings settings{dir.path(), server.url("/collect"), 3, 0.05};
    {
        AnalyticsService s{engine, settings};
        s.custom_event("first", {});
        struct stat before {};
        ASSERT_EQ(::stat(s.queue_file().c_str(), &before), 0);
        for (int i = 0; i < 20; ++i)
            s.custom_event("e", {{"i", i}});
        struct stat after {};
        ASSERT_EQ(::stat(s.queue_file().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino)
            << "each event is added to the file, not the whole queue written anew";
        EXPECT_EQ(lines_of(s.queue_file()).size(), 21u);
        up = true;
        ASSERT_TRUE(pump([&] { return s.queued() == 0; }));
        EXPECT_TRUE(lines_of(s.queue_file()).empty()) << "what the collector took is trimmed";
    }
    AnalyticsService again{engine, settings};
    EXPECT_EQ(again.queued(), 0u);
    pump([] { return false; }, 0.3);
    std::lock_guard lock(mutex);
    EXPECT_EQ(numbers_in(received).size(), 21u) << "nothing is sent twice";
}

} // namespace
} // namespace th::testing
