#pragma once
// Web requests for the game: libcurl's multi interface on one worker thread. Requests are handed
// over from the main thread and their results come back on the main thread, at the start of a
// frame of the engine the client was made for, never inside the call that started them. No frame
// ever waits for the network.
//
// Every request is held to http and https (redirects too, and at most its limit of them), a body
// size cap, a connect and a total time limit; a few connections at most go to one host at a time.
// Routines await a request with `wait_web` (platform/core/routine.h).
#include "platform/input/frame_start_hook.h"
#include "platform/web/web_request.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace th {

class Engine;

struct WebClientSettings {
    /// Connections open to one host at once; more requests wait their turn.
    long max_per_host = 4;
    /// Connections open at once in all.
    long max_total = 16;
};

class WebClient {
  public:
    using Callback = std::function<void(WebResponse&&)>;

    /// Starts the worker and becomes the current client; results reach `engine`'s frames.
    explicit WebClient(Engine& engine, WebClientSettings settings = {});
    /// Stops the worker; requests still in flight are dropped and never answered. Waits at most
    /// a moment: a worker stuck in a name lookup finishes on its own after the client is gone.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// The current client (the most recently made one that still lives), or null.
    static WebClient* current();

    /// Starts `request`; `done` runs on the main thread at the start of a later frame. While the
    /// run is forced offline (InternetReachability::force(false)) nothing goes out and every
    /// request fails.
    WebRequestId send(WebRequest request, Callback done);
    /// Drops a request: its callback never runs. Unknown or finished ids are ignored.
    void cancel(WebRequestId id);
    /// Requests started and neither answered nor cancelled.
    size_t in_flight() const { return callbacks_.size(); }

  private:
    struct Job;
    struct Shared;
    static void run(std::shared_ptr<Shared> shared);
    void deliver();

    WebClient* previous_ = nullptr;
    FrameStartHook hook_;
    // Main thread only.
    std::unordered_map<WebRequestId, Callback> callbacks_;
    WebRequestId next_id_ = 1;
    // What the worker and the client share; the worker keeps it alive as long as it runs.
    std::shared_ptr<Shared> shared_;
};

} // namespace th
