/*
 * Runs HTTP transfers on one detached worker thread and hands the answers back through a
 * mutex-guarded shared block. The main thread puts jobs in the inbox and ids in the cancel list,
 * then wakes the worker; the worker drives the transfers and fills the outbox, which deliver
 * empties at the start of a frame. Callbacks stay on the main thread's side, and the worker knows
 * requests only by id. The shared block is reference counted, so the worker can outlive the
 * client.
 */
#include "platform/web/web_client.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace th {

namespace {
WebClient* current_client = nullptr;

std::once_flag curl_init_once;
void init_curl() {
    std::call_once(curl_init_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

// One transfer, owned by the worker from the moment it is taken out of the inbox.
struct WebClient::Job {
    WebRequestId id = 0;
    WebRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool too_large = false;
    char error[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still points at the header list. A job that was added
    // to the multi handle must be removed from it before this runs.
    ~Job() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static size_t on_data(char* data, size_t size, size_t count, void* user) {
        Job& job = *static_cast<Job*>(user);
        const size_t n = size * count;
        // A body of exactly max_bytes passes. With a limit of 1000 and 900 bytes held, a chunk of
        // 101 stops the transfer before it is stored.
        if (job.body.size() + n > job.request.limits.max_bytes) {
            job.too_large = true;
            return 0; // stops the transfer
        }
        job.body.append(data, n);
        return n;
    }

    // libcurl keeps pointers to this job, its error buffer and its request body, so the job must
    // stay at one address until the transfer ends. Moving the unique_ptr that owns it is fine.
    bool prepare() {
        easy = curl_easy_init();
        if (!easy) return false;
        const WebLimits& l = request.limits;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, l.max_redirects > 0 ? 1L : 0L);
        // libcurl reads -1 as no limit on redirects, so negative values are raised to 0.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, l.max_redirects)));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, l.connect_timeout_ms);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, l.total_timeout_ms);
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.max_bytes));
        // Keeps libcurl from using signals for timeouts, which would be unsafe in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::on_data);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "tarnhollow");
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        // Any other method, even "post" in lower case, goes out as a GET without the body.
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
            // The explicit size lets a body with zero bytes in it go out whole.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            headers = curl_slist_append(headers, ("Content-Type: " + request.content_type).c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        }
        return true;
    }

    // Size is checked first: stopping in on_data reaches here as a general write error, which
    // would hide the real reason. A transfer that completes with a 404 fails but keeps its body,
    // while one that breaks off loses it.
    WebResponse finish(CURLcode code) {
        WebResponse r;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (too_large || code == CURLE_FILESIZE_EXCEEDED)
            r.error = fmt::format("the answer is larger than {} bytes", request.limits.max_bytes);
        else if (code != CURLE_OK)
            r.error = error[0] ? std::string(error) : std::string(curl_easy_strerror(code));
        else if (r.status < 200 || r.status > 299)
            r.error = fmt::format("HTTP status {}", r.status);
        r.ok = r.error.empty();
        if (r.ok || code == CURLE_OK) r.body = std::move(body); // an error page's text, for the log
        body = {};
        return r;
    }
};

struct WebClient::Shared {
    struct Done {
        WebRequestId id;
        WebResponse response;
    };
    std::mutex mutex;
    std::condition_variable finished_cv;
    std::vector<std::unique_ptr<Job>> inbox;
    std::vector<WebRequestId> cancels;
    std::vector<Done> outbox;
    bool stopping = false;
    bool finished = false;
    CURLM* multi = nullptr;

    ~Shared() {
        if (multi) curl_multi_cleanup(multi);
    }
    // May be called from any thread. A wake-up sent while the worker is busy is not lost: its next
    // poll returns at once.
    void wake() { curl_multi_wakeup(multi); }
};

WebClient::WebClient(Engine& engine, WebClientSettings settings)
    : shared_(std::make_shared<Shared>()) {
    init_curl();
    previous_ = current_client;
    current_client = this;
    shared_->multi = curl_multi_init();
    curl_multi_setopt(shared_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, settings.max_per_host);
    curl_multi_setopt(shared_->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, settings.max_total);
    hook_.install(engine, [this] { deliver(); });
    std::thread(&WebClient::run, shared_).detach();
}

WebClient::~WebClient() {
    // The hook's callback uses this client, so it is removed before anything else is taken down.
    hook_.remove();
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->wake();
    // Usually at once; a transfer stuck in a name lookup is left to end on its own, so quitting
    // the game never waits for the network.
    if (!shared_->finished_cv.wait_for(lock, std::chrono::seconds(2),
                                       [this] { return shared_->finished; }))
        log_warning(
            "web requests: a request still resolving its host name is left to finish alone");
    lock.unlock();
    if (current_client == this) current_client = previous_;
}

WebClient* WebClient::current() {
    return current_client;
}

// A refused request also answers through the outbox, so the callback runs from deliver and not
// inside this call.
WebRequestId WebClient::send(WebRequest request, Callback done) {
    const WebRequestId id = next_id_++;
    callbacks_.emplace(id, std::move(done));
    std::lock_guard lock(shared_->mutex);
    if (std::string why = request.refusal(); !why.empty()) {
        WebResponse r;
        r.error = std::move(why);
        shared_->outbox.push_back({id, std::move(r)});
        return id;
    }
    auto job = std::make_unique<Job>();
    job->id = id;
    job->request = std::move(request);
    shared_->inbox.push_back(std::move(job));
    shared_->wake();
    return id;
}

void WebClient::cancel(WebRequestId id) {
    // Erasing the callback is what guarantees silence, even if the answer already waits in the
    // outbox; the message to the worker only ends the transfer early.
    if (callbacks_.erase(id) == 0) return;
    std::lock_guard lock(shared_->mutex);
    shared_->cancels.push_back(id);
    shared_->wake();
}

void WebClient::deliver() {
    std::vector<Shared::Done> done;
    {
        std::lock_guard lock(shared_->mutex);
        // Swapping under the lock lets the callbacks run without it, so they may call send or
        // cancel, which lock the same mutex.
        done.swap(shared_->outbox);
    }
    for (Shared::Done& d : done) {
        auto it = callbacks_.find(d.id);
        if (it == callbacks_.end()) continue; // cancelled after it finished
        // Taken out of the map before the call, since the callback may itself add or erase
        // entries.
        Callback cb = std::move(it->second);
        callbacks_.erase(it);
        if (cb) cb(std::move(d.response));
    }
}

// Each round takes new work, starts it, applies cancels, moves the transfers on, publishes what
// finished and sleeps until there is activity or a wake-up.
void WebClient::run(std::shared_ptr<Shared> shared) {
    CURLM* multi = shared->multi;
    std::unordered_map<WebRequestId, std::unique_ptr<Job>> running;
    auto drop = [&](WebRequestId id) {
        auto it = running.find(id);
        if (it == running.end()) return;
        curl_multi_remove_handle(multi, it->second->easy);
        running.erase(it);
    };
    for (;;) {
        std::vector<std::unique_ptr<Job>> fresh;
        std::vector<WebRequestId> cancels;
        std::vector<Shared::Done> finished;
        {
            std::lock_guard lock(shared->mutex);
            if (shared->stopping) break;
            fresh.swap(shared->inbox);
            cancels.swap(shared->cancels);
        }
        for (auto& job : fresh) {
            const WebRequestId id = job->id;
            // Cancelled before it was started, so nothing is sent and the job is freed with this
            // batch.
            if (std::find(cancels.begin(), cancels.end(), id) != cancels.end()) continue;
            if (!job->prepare() || curl_multi_add_handle(multi, job->easy) != CURLM_OK) {
                WebResponse r;
                r.error = "the request could not be started";
                finished.push_back({id, std::move(r)});
                continue;
            }
            running.emplace(id, std::move(job));
        }
        for (WebRequestId id : cancels)
            drop(id);

        int still = 0;
        curl_multi_perform(multi, &still);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Job* job = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
            // Copied out now, because removing the handle in drop makes msg invalid.
            const CURLcode code = msg->data.result;
            if (!job) continue;
            finished.push_back({job->id, job->finish(code)});
            drop(job->id);
        }
        if (!finished.empty()) {
            std::lock_guard lock(shared->mutex);
            for (Shared::Done& d : finished)
                shared->outbox.push_back(std::move(d));
        }
        // Runs without the mutex, so the main thread can queue work meanwhile. The one-second
        // limit only bounds the sleep.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles leave the multi handle before clear frees them, and both happen before finished is
    // announced.
    for (auto& [id, job] : running)
        curl_multi_remove_handle(multi, job->easy);
    running.clear();
    std::lock_guard lock(shared->mutex);
    shared->finished = true;
    shared->finished_cv.notify_all();
}

} // namespace th
