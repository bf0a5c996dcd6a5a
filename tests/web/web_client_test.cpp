// Web requests against a loopback server: answers reach the main thread at the start of a frame,
// limits hold against a hostile server, and routines that are gone never see their answer.
#include "web/loopback_server.h"

#include "platform/app/internet_reachability.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/web/web_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace th::testing {
namespace {

using namespace std::chrono_literals;

// Drives the web client end to end against a real HTTP server inside the test program. The
// fixture's server answers on its own threads through routes that each behave well or badly in one
// chosen way, while the test thread steps the engine by hand so that answers can be delivered.
// Requests go in either through the client's callback interface or through a routine that awaits
// its answer. Handlers and tests share a few atomics and a gate guarded by a mutex, which teardown
// uses to release handlers still at work. The last test stands outside the fixture to see what a
// routine gets when no client exists.
class Fetcher : public Behaviour {
    TH_BEHAVIOUR(Fetcher)
  public:
    std::optional<WebResponse> answer;
    int64_t answered_frame = -1;
    // Takes the request by value, so it lives in the routine's own frame across the suspension.
    // What follows the `co_await` runs once an answer is there; if the routine is dropped first,
    // `answer` stays empty, and the tests look for exactly that.
    Routine fetch(WebRequest request) {
        WebResponse r = co_await wait_web(std::move(request));
        answer = std::move(r);
        answered_frame = Engine::current().frame();
    }
};
TH_OPERATIONS(Fetcher)

class WebClientTest : public ::testing::Test {
  protected:
    // The routes are all registered before the server starts, so its threads never read the table
    // while it is being filled.
    WebClientTest() : backend(engine) {
        auto& r = server.routes();
        r.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        r.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        // The length is announced, so a client with a cap of 1000 can refuse these 3000 bytes from
        // the header alone.
        r.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(3000, 'x'), "text/plain");
        });
        // Sends 5 blocks of 1000 bytes with no length announced. Against a cap of 4000 the first
        // four just fit, and the fifth goes over.
        r.Get("/chunked-big", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string block(1000, 'y');
                for (int i = 0; i < 5; ++i)
                    sink.write(block.data(), block.size());
                sink.done();
                return true;
            });
        });
        // Announces 2^31 bytes but trickles 1 KiB every 10 ms, at most about 150 KiB within the
        // 1.5 s timeout. That stays far below the 1 MiB cap, so a "larger than" error has to come
        // from the announced length. The `size_t` keeps the shift from overflowing an int.
        r.Get("/two-gigabytes", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(size_t(2) << 30, "application/octet-stream",
                                     [this](size_t, size_t, httplib::DataSink& sink) {
                                         // Returning false ends the transfer, so the handler does
                                         // not hold up the server's shutdown.
                                         if (closing) return false;
                                         const std::string block(1024, 'z');
                                         sink.write(block.data(), block.size());
                                         std::this_thread::sleep_for(10ms);
                                         return true;
                                     });
        });
        // A byte every 20 ms keeps the connection from ever falling idle and stays far under the
        // size cap, which leaves the limit on total time to end it.
        r.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                if (closing) return false;
                sink.write("a", 1);
                std::this_thread::sleep_for(20ms);
                return true;
            });
        });
        r.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            const int now = ++busy;
            int seen = most_busy.load();
            // Raises the maximum to `now` without a lock. A failed exchange reloads `seen`: with
            // `now` 3 and `seen` 2, if another handler stores 4 first, `seen` becomes 4 and the
            // loop ends with the higher value kept.
            while (now > seen && !most_busy.compare_exchange_weak(seen, now)) {
            }
            // Takes about 300 ms (30 pauses of 10 ms), cut short at teardown. Tests that expect no
            // answer wait 0.6 s, twice as long.
            for (int i = 0; i < 30 && !closing; ++i)
                std::this_thread::sleep_for(10ms);
            --busy;
            res.set_content("slow", "text/plain");
        });
        // Answers only once the test opens the gate (or the test ends).
        r.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            const int now = ++busy;
            int seen = most_busy.load();
            while (now > seen && !most_busy.compare_exchange_weak(seen, now)) {
            }
            {
                std::unique_lock lock(gate_mutex);
                // The condition is checked under the lock before sleeping, so a gate opened
                // earlier lets the request straight through.
                gate_changed.wait(lock, [this] { return gate_open || closing; });
            }
            --busy;
            res.set_content("held", "text/plain");
        });
        r.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        r.Get("/to-hello",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        r.Get("/loop",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        r.Post("/post", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        EXPECT_TRUE(server.start());
    }
    // The client goes first (it is declared last), closing its kept-alive connections, so the
    // server stops at once.
    ~WebClientTest() override {
        // Set before `open_gate` wakes the held handlers; the streaming and slow ones poll it
        // between pauses. Both steps come before the members are destroyed, because the server's
        // destructor joins its thread.
        closing = true;
        open_gate();
    }
    void open_gate() {
        {
            // Changing the flag under the mutex means a handler between its check and its sleep
            // cannot miss the wake-up. The gate then stays open for the rest of the test.
            std::lock_guard lock(gate_mutex);
            gate_open = true;
        }
        gate_changed.notify_all();
    }

    WebRequest get(const std::string& path, size_t max_bytes = 1u << 20) {
        WebRequest r;
        r.url = server.url(path);
        r.limits.max_bytes = max_bytes;
        // Short enough to end `/endless` quickly. A test that holds answers back for longer has to
        // raise it.
        r.limits.total_timeout_ms = 1500;
        return r;
    }
    /// Steps frames (with real pauses) until `done` holds or `seconds` of real time pass.
    template <class F> bool pump(F done, double seconds = 5.0) {
        // The condition is looked at after each step, so at least one frame runs when `seconds` is
        // positive. A condition that never holds turns this into a plain wait during which frames
        // go on.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            engine.step(1.0f / 60.0f);
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    /// Sends `request` through the callback interface and waits for its answer.
    WebResponse fetch(WebRequest request) {
        std::optional<WebResponse> got;
        // The callback writes to a local, which works because the answer is delivered by the steps
        // inside `pump`, before this function returns. With no answer in 5 s the test fails and an
        // empty response is returned.
        client.send(std::move(request), [&](WebResponse&& r) { got = std::move(r); });
        EXPECT_TRUE(pump([&] { return got.has_value(); }));
        return got.value_or(WebResponse{});
    }

    // Handlers on the server's threads use these flags and the gate. They are declared before
    // `server`, so they are destroyed after it has joined its thread.
    std::atomic<bool> closing{false};
    std::atomic<int> busy{0};
    std::atomic<int> most_busy{0};
    std::mutex gate_mutex;
    std::condition_variable gate_changed;
    bool gate_open = false;
    Engine engine;
    HeadlessBackend backend;
    LoopbackServer server;
    WebClient client{engine};
};

TEST_F(WebClientTest, AnswerArrivesAtTheStartOfALaterFrameNeverInsideTheCall) {
    bool in_callback_frame = false;
    std::optional<WebResponse> got;
    int64_t sent_frame = engine.frame();
    client.send(get("/hello"), [&](WebResponse&& r) {
        got = std::move(r);
        in_callback_frame = true;
    });
    EXPECT_FALSE(got) << "answered inside the call that sent it";
    // Even when the answer is long there, it waits for the next frame.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(got);
    ASSERT_TRUE(pump([&] { return got.has_value(); }));
    EXPECT_TRUE(in_callback_frame);
    EXPECT_GT(engine.frame(), sent_frame);
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "hello");
    EXPECT_EQ(client.in_flight(), 0u);
}

TEST_F(WebClientTest, FailuresCarryAReasonAndNoBody) {
    // `error_part` is looked for anywhere in the error. An empty one matches any text, leaving the
    // check for a non-empty error to do the work, and a missing first letter ("imed out",
    // "edirect") allows either case.
    struct Case {
        const char* path;
        size_t cap;
        const char* error_part;
    };
    const Case cases[] = {
        {"/fail", 1u << 20, "HTTP status 500"},
        {"/big", 1000, "larger than 1000 bytes"}, // announced length over the cap
        {"/chunked-big", 4000,
         "larger than 4000 bytes"}, // no length announced, counted as it comes
        {"/two-gigabytes", 1u << 20, "larger than"},
        {"/endless", 1u << 20, "imed out"},
        {"/to-file", 1u << 20, ""},
        {"/loop", 1u << 20, "edirect"},
        {"/nothing-here", 1u << 20, "HTTP status 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto started = std::chrono::steady_clock::now();
        WebResponse r = fetch(get(c.path, c.cap));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error, "");
        EXPECT_NE(r.error.find(c.error_part), std::string::npos) << r.error;
        // These two are complete answers with an error status, so their bodies are left unchecked.
        // The others are broken off or refused, and nothing partial may come through.
        if (std::string(c.path) != "/fail" && std::string(c.path) != "/nothing-here") {
            EXPECT_EQ(r.body, "");
        }
        // Well above the 1.5 s request timeout, yet below the 5 s at which `pump` gives up.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    }
}

TEST_F(WebClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // Covers other schemes, an address with no scheme, an empty one and one with no host. Each
    // must still be answered, with a failure, or `fetch` would run out of time.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                            "compaign.html", "", "http://"}) {
        SCOPED_TRACE(url);
        WebRequest r;
        r.url = url;
        WebResponse a = fetch(r);
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.body, "");
        EXPECT_NE(a.error, "");
    }
}

TEST_F(WebClientTest, AForcedOfflineRunSendsNothingOutUntilTheNetworkIsBack) {
    InternetReachability::force(false);
    // `/held` raises `most_busy` before it waits, so a request that did reach the server would
    // show in the count below even without an answer.
    const WebResponse off = fetch(get("/held"));
    EXPECT_FALSE(off.ok);
    EXPECT_EQ(off.error, "no network can be reached");
    EXPECT_EQ(most_busy.load(), 0) << "the server was asked";
    InternetReachability::force(true);
    EXPECT_EQ(fetch(get("/hello")).body, "hello");
    // Lifts the override, which is set through a static call and not tied to this fixture, so
    // later tests do not inherit it.
    InternetReachability::force(std::nullopt);
}

TEST_F(WebClientTest, RedirectsWithinHttpAreFollowed) {
    WebResponse r = fetch(get("/to-hello"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "hello");
    WebRequest none = get("/to-hello");
    // With no redirects allowed, the single hop to `/hello` is already one too many.
    none.limits.max_redirects = 0;
    EXPECT_FALSE(fetch(none).ok);
}

TEST_F(WebClientTest, PostSendsItsBodyAndType) {
    WebRequest r = get("/post");
    r.method = "POST";
    r.body = R"({"a":1})";
    WebResponse a = fetch(r);
    EXPECT_TRUE(a.ok) << a.error;
    // The request names no content type, so the one echoed here is the client's own choice for a
    // posted body.
    EXPECT_EQ(a.body, R"(application/json|{"a":1})");
}

// The server holds every answer until the test lets it go: frames that go on meanwhile cannot
// have waited for one, however slow the machine is.
TEST_F(WebClientTest, AFewConnectionsPerHostAtOnceAndFramesNeverWait) {
    // A watchdog lets the answers go if the frames are stuck, so a frame that waits fails the test
    // instead of hanging it.
    std::atomic<bool> held_phase_over{false}, watchdog_opened{false};
    std::thread watchdog([&] {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!held_phase_over && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(5ms);
        if (!held_phase_over) {
            watchdog_opened = true;
            open_gate();
        }
    });
    int answered = 0;
    for (int i = 0; i < 10; ++i) {
        WebRequest r = get("/held");
        // The answers are held back on purpose, and the usual 1.5 s would make the requests time
        // out behind the gate.
        r.limits.total_timeout_ms = 60000;
        // Adds 1 for a success and 0 for a failure, so a total of 10 means that every request
        // succeeded.
        client.send(std::move(r), [&](WebResponse&& a) { answered += a.ok; });
    }
    // Gives up after 15 s, before the watchdog's 20 s, so too few connections are reported as such
    // and not as a stuck frame.
    const bool four_at_once = pump([&] { return busy.load() == 4; }, 15.0);
    const int64_t before = engine.frame();
    for (int i = 0; i < 120; ++i)
        engine.step(1.0f / 60.0f);
    // Set before the join, or the watchdog would sit out its full 20 s and open the gate. Joining
    // first also settles `watchdog_opened` before it is read.
    held_phase_over = true;
    watchdog.join();
    EXPECT_FALSE(watchdog_opened) << "a frame waited for an answer";
    EXPECT_TRUE(four_at_once) << "requests at the server at once: " << busy.load();
    EXPECT_EQ(engine.frame() - before, 120);
    EXPECT_EQ(answered, 0) << "nothing was answered while the server held every answer";
    // Counts the four at the server and the six still waiting for a connection.
    EXPECT_EQ(client.in_flight(), 10u);
    open_gate();
    EXPECT_TRUE(pump([&] { return answered == 10; }, 30.0)) << answered << " of 10 answered";
    // The maximum covers the whole run, so it also catches a fifth connection opened while the
    // waiting six were being served.
    EXPECT_EQ(most_busy.load(), 4) << "never more than four connections to one host";
}

TEST_F(WebClientTest, CancelledRequestIsNeverAnswered) {
    bool called = false;
    WebRequestId id = client.send(get("/slow"), [&](WebResponse&&) { called = true; });
    client.cancel(id);
    // Checked with no frame in between: cancelling takes the request off the count at once.
    EXPECT_EQ(client.in_flight(), 0u);
    pump([] { return false; }, 0.6);
    EXPECT_FALSE(called);
}

TEST_F(WebClientTest, RoutineAwaitsItsAnswer) {
    SceneObject& o = engine.create_object("fetcher");
    Fetcher& f = o.add<Fetcher>();
    engine.step(1.0f / 60.0f);
    f.start_routine(f.fetch(get("/hello")));
    EXPECT_FALSE(f.answer);
    ASSERT_TRUE(pump([&] { return f.answer.has_value(); }));
    EXPECT_TRUE(f.answer->ok);
    EXPECT_EQ(f.answer->body, "hello");
}

TEST_F(WebClientTest, RoutineWhoseOwnerIsGoneNeverSeesItsAnswer) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        SceneObject& o = engine.create_object("fetcher");
        Fetcher& f = o.add<Fetcher>();
        engine.step(1.0f / 60.0f);
        // Read in the hidden pass alone, where the object still exists. After `destroy` it must
        // not be followed.
        Fetcher* seen = &f;
        f.start_routine(f.fetch(get("/slow")));
        // No frame has run yet, so the routine must have reached its `co_await` and sent the
        // request inside `start_routine`.
        EXPECT_EQ(client.in_flight(), 1u);
        if (destroy) {
            engine.destroy(o);
        } else {
            o.set_active(false);
        }
        engine.step(1.0f / 60.0f);
        // The routine's frame went with its owner, and its request with it.
        EXPECT_EQ(client.in_flight(), 0u);
        pump([] { return false; }, 0.6);
        if (!destroy) {
            EXPECT_FALSE(seen->answer);
            engine.destroy(o);
        }
        engine.step(1.0f / 60.0f);
    }
}

TEST(WebWithoutClient, ARoutineGetsAFailureInTheNextFrame) {
    // The test means nothing if a client is still registered, so it stops here in that case.
    ASSERT_TRUE(WebClient::current() == nullptr);
    Engine engine;
    HeadlessBackend backend(engine);
    SceneObject& o = engine.create_object("fetcher");
    Fetcher& f = o.add<Fetcher>();
    engine.step(1.0f / 60.0f);
    WebRequest r;
    r.url = "http://127.0.0.1:1/";
    f.start_routine(f.fetch(r));
    // The failure keeps the same rule as a real answer: it waits for a frame and does not arrive
    // inside the call that started the routine.
    EXPECT_FALSE(f.answer);
    engine.step(1.0f / 60.0f);
    ASSERT_TRUE(f.answer);
    EXPECT_FALSE(f.answer->ok);
    EXPECT_EQ(f.answer->error, "web requests are not available");
}

} // namespace
} // namespace th::testing
