#pragma once
// Promotion tests: a real engine with a web client, a saved-state store and an analytics folder
// in a temporary folder, and a loopback promotion site whose files each test sets.
#include "platform/pref_test_dir.h"
#include "web/loopback_server.h"

#include "ads/get_data_from_server.h"
#include "platform/app/application.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/services/analytics_service.h"
#include "platform/ui/picture.h"
#include "platform/web/web_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace th::testing {

/// The campaign file of games g1 .. g16 named "Game n", then further ids f1 .. f5.
inline std::string campaign_text(int pairs = 16, int further = 5) {
    std::vector<std::string> entries;
    for (int i = 1; i <= pairs; ++i) {
        entries.push_back("com.promo.g" + std::to_string(i));
        entries.push_back("Game " + std::to_string(i));
    }
    for (int i = 1; i <= further; ++i)
        entries.push_back("com.promo.f" + std::to_string(i));
    std::string s;
    for (size_t i = 0; i < entries.size(); ++i)
        s += (i ? ",\n" : "") + entries[i];
    return s;
}

/// A picture whose every cell of a 4x4 grid has its own colour (red = 16 * column, green = 16 *
/// row).
inline std::shared_ptr<const Picture> grid_picture(int side) {
    std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = static_cast<uint8_t>(60 * (x * 4 / side));
            p[1] = static_cast<uint8_t>(60 * (y * 4 / side));
            p[2] = 100;
            p[3] = 255;
        }
    return Picture::make(side, side, std::move(px), "grid");
}

inline std::string as_text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class PromoTest : public ::testing::Test {
  protected:
    PromoTest() : backend(engine) {
        Prefs::install(store.get());
        Random::seed(99);
        Application::reset();
        Get_Data_From_Server::inst_counter = 0;
        Get_Data_From_Server::promo_site_override.clear();
        server.routes().Get(R"(/(.*))",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                for (int waited = 0; waited < delay_ms && !closing; waited += 10)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                std::lock_guard lock(mutex);
                                asked.push_back(req.path);
                                auto it = files.find(req.path);
                                if (it == files.end()) {
                                    res.status = 404;
                                    return;
                                }
                                res.set_content(it->second, "application/octet-stream");
                            });
        EXPECT_TRUE(server.start());
    }
    ~PromoTest() override {
        closing = true;
        Prefs::install(nullptr);
        Get_Data_From_Server::promo_site_override.clear();
        Get_Data_From_Server::inst_counter = 0;
    }
    void put(const std::string& path, std::string body) {
        std::lock_guard lock(mutex);
        files[path] = std::move(body);
    }
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex);
        return asked;
    }
    /// The site's own files: campaign, sheet and five pictures, under the game's identifier.
    void put_site() {
        const std::string id = "/" + Application::identifier();
        put(id + "/compaign.html", campaign_text());
        put(id + "/ads.jpg", as_text(grid_picture(512)->encode_jpeg()));
        for (int r = 1; r <= 5; ++r)
            put("/inst/" + std::to_string(r) + ".jpg",
                as_text(Picture::filled(40 + r, 30, {static_cast<uint8_t>(r * 40), 0, 0, 255})
                            ->encode_jpeg()));
    }
    std::string site() const { return server.url("/"); }
    /// Steps frames (with real pauses) until `done` holds or `seconds` pass. The bound is only
    /// there so a broken download fails instead of hanging: a busy machine may take its time.
    template <class F> bool pump(F done, double seconds = 60.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            engine.step(1.0f / 60.0f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    /// Lets every request in flight finish.
    void settle() {
        EXPECT_TRUE(pump([this] { return web.in_flight() == 0; }))
            << web.in_flight() << " requests still in flight";
        engine.step(1.0f / 60.0f);
    }
    /// A persistent ad object with the downloader on it, made now.
    Get_Data_From_Server& make_downloader() {
        Get_Data_From_Server::promo_site_override = site();
        SceneObject& ads = engine.create_object("ads_obj");
        return ads.add<Get_Data_From_Server>();
    }

    TempDir dir;
    std::unique_ptr<PrefStore> store = PrefStore::open(dir.path());
    Engine engine;
    HeadlessBackend backend;
    /// Milliseconds the site waits before each answer.
    std::atomic<int> delay_ms{0};
    std::atomic<bool> closing{false};
    std::mutex mutex;
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
    // After what its handlers use, before the client: the client goes first, then the server.
    LoopbackServer server;
    WebClient web{engine};
};

} // namespace th::testing
