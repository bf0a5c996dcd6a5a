#include "platform/services/analytics_service.h"

#include "platform/app/clock.h"

#include "platform/core/engine.h"
#include "platform/core/local_file.h"
#include "platform/core/log.h"
#include "platform/web/web_client.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace th {

namespace {
// The newest service. Each instance remembers the one before it, so destroying them in reverse
// order of construction brings the earlier one back.
AnalyticsService* current_service = nullptr;

void append_json_string(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20)
                out += fmt::format("\\u{:04x}", c);
            else
                out += static_cast<char>(c);
        }
    }
    out += '"';
}

std::string now_text() {
    const auto now = Clock::now();
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", std::chrono::floor<std::chrono::seconds>(now));
}

// Numbers come from the microsecond clock, far below this for ages to come. One at or past it
// was not written by the game: believed, it would leave no room for the next number (the count
// would wrap and every later event look confirmed already).
constexpr uint64_t seq_bound = uint64_t{1} << 63;

// The sequence number at the start of `text`, 0 when there is none the game could have written.
uint64_t number_at(std::string_view text) {
    uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end != text.data() && n < seq_bound ? n : 0;
}

// The "seq" value of a queued line, 0 when it has none.
uint64_t seq_of(const std::string& line) {
    const size_t at = line.find("\"seq\":");
    if (at == std::string::npos) return 0;
    return number_at(std::string_view(line).substr(at + 6));
}
} // namespace

std::string AnalyticsService::json_line(const std::string& time, uint64_t seq,
                                        const std::string& name, const Parameters& parameters) {
    std::string out = "{\"time\":";
    append_json_string(out, time);
    if (seq) out += fmt::format(",\"seq\":{}", seq);
    out += ",\"name\":";
    append_json_string(out, name);
    out += ",\"parameters\":{";
    bool first = true;
    for (const auto& [key, value] : parameters) {
        if (!first) out += ',';
        first = false;
        append_json_string(out, key);
        out += fmt::format(":{}", value);
    }
    out += "}}";
    return out;
}

AnalyticsService::AnalyticsService(Engine& engine, Settings settings)
    : engine_(engine), settings_(std::move(settings)) {
    previous_ = current_service;
    current_service = this;
    // Numbers start past the microseconds of this moment, so they never repeat an earlier run's
    // even when nothing of it could be kept on this machine (as long as the clock does not go
    // back); what the collector confirmed and what still waits are past that too.
    const auto since_epoch = Clock::now().time_since_epoch();
    next_seq_ =
        static_cast<uint64_t>(std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count())) +
        1;
    {
        const std::string sent = read_local_file(sent_file(), 64).text;
        confirmed_ = number_at(sent);
        next_seq_ = std::max(next_seq_, confirmed_ + 1);
    }
    if (!settings_.collector_url.empty()) {
        const LocalFileText queued = read_local_file(queue_file(), max_file_bytes);
        if (!queued && !queued.missing())
            log_warning("analytics: {}; the events it held are not sent", queued.error);
        // A last line without its line end is what a write cut short (a full disk, a power cut)
        // left: its event is not whole, and the next event appended would run on in its line,
        // a batch no collector can read. It goes, and the file is written whole below.
        std::string_view text = queued.text;
        size_t torn = 0;
        if (!text.empty() && text.back() != '\n') {
            text = text.substr(0, text.rfind('\n') + 1);
            torn = 1;
            log_warning("analytics: the last event in {} was cut short; it is dropped",
                        queue_file().string());
        }
        std::istringstream in{std::string(text)};
        size_t stale = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            const uint64_t seq = seq_of(line);
            next_seq_ = std::max(next_seq_, seq + 1);
            // Lines the collector confirmed stay in the file until it is next written whole.
            if (seq != 0 && seq <= confirmed_) {
                ++stale;
                continue;
            }
            queue_.push_back(line);
        }
        file_lines_ = queue_.size() + stale + torn;
        while (queue_.size() > settings_.max_queued)
            drop_oldest();
        if (!queue_.empty())
            log_info("analytics: {} events from an earlier run wait for the collector",
                     queue_.size());
        if (file_lines_ != queue_.size()) rewrite_queue();
    }
    std::error_code ec;
    const auto size =
        std::filesystem::symlink_status(file(), ec).type() == std::filesystem::file_type::regular
            ? std::filesystem::file_size(file(), ec)
            : 0;
    file_bytes_ = ec ? 0 : size;
    hook_.install(engine_, [this] { on_frame(); });
}

AnalyticsService::~AnalyticsService() {
    hook_.remove();
    if (request_ && WebClient::current()) WebClient::current()->cancel(request_);
    if (current_service == this) current_service = previous_;
    if (dropped_ > 0)
        log_warning("analytics: {} events were dropped this run, the oldest first, while the "
                    "collector did not take them",
                    dropped_);
}

AnalyticsService* AnalyticsService::current() {
    return current_service;
}

std::string AnalyticsService::file_text() const {
    return read_local_file(file(), max_file_bytes).text;
}

void AnalyticsService::initialize(std::function<void()> done) {
    engine_.post([this, done = std::move(done)] {
        initialized_ = true;
        if (done) done();
    });
}

void AnalyticsService::request_consents(std::function<void()> done) {
    engine_.post([done = std::move(done)] {
        if (done) done();
    });
}

void AnalyticsService::custom_event(const std::string& name, const Parameters& parameters) {
    const std::string line = json_line(now_text(), next_seq_++, name, parameters);
    // The events file keeps the latest events: past its bound it starts again, the earlier part
    // kept beside it as analytics.jsonl.1.
    if (file_bytes_ + line.size() + 1 > settings_.max_file_bytes && file_bytes_ > 0) {
        std::error_code ec;
        std::filesystem::path older = file();
        older += ".1";
        std::filesystem::rename(file(), older, ec);
        file_bytes_ = 0;
    }
    std::string error;
    if (append_local_file(file(), line + '\n', error)) {
        file_bytes_ += line.size() + 1;
    } else {
        if (!file_failed_)
            log_error("analytics: cannot write {}; events are not kept on this machine", error);
        file_failed_ = true;
    }
    if (settings_.collector_url.empty()) return;
    if (queue_.size() >= settings_.max_queued) drop_oldest();
    queue_.push_back(line);
    // One line added to the file, not the whole queue written again; after a write that failed
    // (a full disk may have cut its line short) the file is written whole, so no event runs on
    // in another's line.
    if (queue_failed_ || file_lines_ > 2 * queue_.size() + 64) {
        rewrite_queue();
    } else if (append_local_file(queue_file(), line + '\n', error)) {
        ++file_lines_;
        queue_failed_ = false;
    } else {
        if (!queue_failed_)
            log_error("analytics: cannot write {}; waiting events live only in memory", error);
        queue_failed_ = true;
    }
}

void AnalyticsService::drop_oldest() {
    if (queue_.empty()) return;
    if (dropped_ == 0)
        log_warning("analytics: more than {} events wait for the collector; the oldest are dropped",
                    settings_.max_queued);
    queue_.pop_front();
    ++dropped_;
}

void AnalyticsService::rewrite_queue() {
    std::string text;
    for (const std::string& line : queue_)
        text += line + '\n';
    std::string error;
    if (!replace_local_file(queue_file(), text, error)) {
        if (!queue_failed_)
            log_error("analytics: cannot write {}; waiting events live only in memory", error);
        queue_failed_ = true;
        return;
    }
    queue_failed_ = false;
    file_lines_ = queue_.size();
}

void AnalyticsService::on_frame() {
    if (settings_.collector_url.empty() || in_flight_ || queue_.empty()) return;
    if (engine_.real_time() < next_try_) return;
    send_batch();
}

void AnalyticsService::send_batch() {
    WebClient* client = WebClient::current();
    if (!client) return;
    const size_t n = std::min(queue_.size(), settings_.batch_size);
    std::string body = "[";
    for (size_t i = 0; i < n; ++i) {
        if (i) body += ',';
        body += queue_[i];
    }
    body += "]";
    WebRequest r;
    r.url = settings_.collector_url;
    r.method = "POST";
    r.body = std::move(body);
    r.limits.max_bytes = 64 * 1024;
    r.limits.total_timeout_ms = 15000;
    r.limits.max_redirects = 0; // a batch is posted to the collector itself, not elsewhere
    in_flight_ = n;
    const uint64_t last = seq_of(queue_[n - 1]);
    request_ = client->send(std::move(r), [this, last](WebResponse&& answer) {
        request_ = 0;
        const size_t sent = in_flight_;
        in_flight_ = 0;
        if (!answer.ok) {
            log_info("analytics: the collector did not take {} events ({}); trying again later",
                     sent, answer.error);
            next_try_ = engine_.real_time() + settings_.retry_seconds;
            return;
        }
        // The batch is told by its last number: events dropped from the front meanwhile are gone
        // already.
        while (!queue_.empty() && seq_of(queue_.front()) <= last)
            queue_.pop_front();
        confirmed_ = std::max(confirmed_, last);
        std::string error;
        if (!replace_local_file(sent_file(), fmt::format("{}\n", confirmed_), error) &&
            !queue_failed_)
            log_error("analytics: cannot write {}; events the collector took may be sent again",
                      error);
        if (queue_.empty()) rewrite_queue();
    });
}

} // namespace th
