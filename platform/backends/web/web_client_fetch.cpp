// The browser's WebClient: the same class as the window's, over the browser's own fetch
// (emscripten_fetch) instead of libcurl on a worker thread. The page never blocks on it: the
// browser runs the transfer and calls back between frames, and the result still waits in the
// outbox for the start of the engine's next frame, as the window's does.
//
// Limits: the body cap is held while the answer arrives (an announced or received length past it
// aborts the transfer) and the whole request is held to its total time. The browser itself
// follows redirects and keeps them to http and https; it has no separate connect time or
// redirect count, so those two limits are the browser's own.
#include "platform/web/web_client.h"

#include "platform/core/engine.h"

#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <string_view>
#include <vector>

namespace th {

namespace {
WebClient* current_client = nullptr;
} // namespace

// One transfer the browser runs; lives until its fetch is closed.
struct WebClient::Job {
    WebRequestId id = 0;
    size_t max_bytes = 0;
    std::string method;
    std::string body;
    std::string content_type;
    std::shared_ptr<Shared> shared;
    emscripten_fetch_t* fetch = nullptr;
};

struct WebClient::Shared {
    struct Done {
        WebRequestId id;
        WebResponse response;
    };
    std::vector<Done> outbox;
    std::unordered_map<WebRequestId, Job*> running;
    bool stopping = false;

    void finish(Job* job, emscripten_fetch_t* f, WebResponse r) {
        running.erase(job->id);
        if (!stopping) outbox.push_back({job->id, std::move(r)});
        close(job, f);
    }
    /// Ends the transfer: closing one still in flight calls its error handler at once, which
    /// finds no job any more and does nothing.
    static void close(Job* job, emscripten_fetch_t* f) {
        delete job;
        if (!f) return;
        f->userData = nullptr;
        emscripten_fetch_close(f);
    }
};

WebClient::WebClient(Engine& engine, WebClientSettings) : shared_(std::make_shared<Shared>()) {
    previous_ = current_client;
    current_client = this;
    hook_.install(engine, [this] { deliver(); });
}

WebClient::~WebClient() {
    hook_.remove();
    shared_->stopping = true;
    // Aborting a transfer answers nothing: its callbacks never run once it is closed.
    std::vector<Job*> left;
    for (auto& [id, job] : shared_->running)
        left.push_back(job);
    shared_->running.clear();
    for (Job* job : left)
        Shared::close(job, job->fetch);
    if (current_client == this) current_client = previous_;
}

WebClient* WebClient::current() {
    return current_client;
}

void WebClient::run(std::shared_ptr<Shared>) {}

WebRequestId WebClient::send(WebRequest request, Callback done) {
    const WebRequestId id = next_id_++;
    callbacks_.emplace(id, std::move(done));
    if (std::string why = request.refusal(); !why.empty()) {
        WebResponse r;
        r.error = std::move(why);
        shared_->outbox.push_back({id, std::move(r)});
        return id;
    }
    auto* job = new Job;
    job->id = id;
    job->max_bytes = request.limits.max_bytes;
    job->method = request.method == "POST" ? "POST" : "GET";
    job->body = std::move(request.body);
    job->content_type = request.content_type;
    job->shared = shared_;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", job->method.c_str());
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, request.limits.total_timeout_ms));
    attr.userData = job;
    const char* headers[] = {"Content-Type", job->content_type.c_str(), nullptr};
    if (job->method == "POST") {
        attr.requestData = job->body.data();
        attr.requestDataSize = job->body.size();
        attr.requestHeaders = headers;
    }
    attr.onsuccess = [](emscripten_fetch_t* f) {
        Job* j = static_cast<Job*>(f->userData);
        if (!j) return;
        WebResponse r;
        r.status = f->status;
        const size_t n = static_cast<size_t>(f->numBytes);
        if (n > j->max_bytes)
            r.error = fmt::format("the answer is larger than {} bytes", j->max_bytes);
        else if (r.status < 200 || r.status > 299)
            r.error = fmt::format("HTTP status {}", r.status);
        else
            r.body.assign(f->data, n);
        r.ok = r.error.empty();
        j->shared->finish(j, f, std::move(r));
    };
    attr.onerror = [](emscripten_fetch_t* f) {
        Job* j = static_cast<Job*>(f->userData);
        if (!j) return;
        WebResponse r;
        r.status = f->status;
        if (f->status >= 300 && f->data && f->numBytes > 0 &&
            static_cast<size_t>(f->numBytes) <= j->max_bytes)
            r.body.assign(f->data,
                          static_cast<size_t>(f->numBytes)); // an error page's text, for the log
        r.error = f->status ? fmt::format("HTTP status {}", f->status)
                            : std::string(f->statusText[0] ? f->statusText
                                                           : "the request failed or timed out");
        j->shared->finish(j, f, std::move(r));
    };
    attr.onprogress = [](emscripten_fetch_t* f) {
        Job* j = static_cast<Job*>(f->userData);
        if (!j) return;
        const uint64_t seen = f->dataOffset + f->numBytes;
        if (f->totalBytes > j->max_bytes || seen > j->max_bytes) {
            WebResponse r;
            r.status = f->status;
            r.error = fmt::format("the answer is larger than {} bytes", j->max_bytes);
            j->shared->finish(j, f, std::move(r));
        }
    };
    shared_->running.emplace(id, job);
    emscripten_fetch_t* f = emscripten_fetch(&attr, request.url.c_str());
    // A request refused at once has already finished (and its job is gone).
    if (auto it = shared_->running.find(id); it != shared_->running.end()) it->second->fetch = f;
    return id;
}

void WebClient::cancel(WebRequestId id) {
    if (callbacks_.erase(id) == 0) return;
    auto it = shared_->running.find(id);
    if (it == shared_->running.end()) return;
    Job* job = it->second;
    shared_->running.erase(it);
    Shared::close(job, job->fetch);
}

void WebClient::deliver() {
    std::vector<Shared::Done> done;
    done.swap(shared_->outbox);
    for (Shared::Done& d : done) {
        auto it = callbacks_.find(d.id);
        if (it == callbacks_.end()) continue;
        Callback cb = std::move(it->second);
        callbacks_.erase(it);
        if (cb) cb(std::move(d.response));
    }
}

} // namespace th
