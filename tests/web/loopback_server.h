#pragma once
// An HTTP server on the loopback interface inside a test program, on a port of its own. Routes
// are cpp-httplib handlers; the server runs on its own thread until the object goes.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace th::testing {

class LoopbackServer {
  public:
    LoopbackServer() = default;
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& routes() { return server_; }

    /// Starts listening on a free loopback port; returns false when it could not.
    bool start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the server runs would be lost and leave it listening for ever.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void stop() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    /// The address of `path` on this server ("/a/b" → "http://127.0.0.1:PORT/a/b").
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace th::testing
