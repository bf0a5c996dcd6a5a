#include "platform/services/analytics_service.h"

#include "platform/app/clock.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/local_file.h"
#include "platform/web/web_client.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace th {

namespace {
AnalyticsService* current_service = nullptr;

void append_json_string(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) out += fmt::format("\\u{:04x}", c);
            else out += static_cast<char>(c);
        }
    }
    out += '"';
}

std::string now_text() {
    const auto now = Clock::now();
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", std::chrono::floor<std::chrono::seconds>(now));
}

// The "seq" value of a queued line, 0 when it has none.
uint64_t seq_of(const std::string& line) {
    const size_t at = line.find("\"seq\":");
    if (at == std::string::npos) return 0;
    return std::strtoull(line.c_str() + at + 6, nullptr, 10);
}
} // namespace

std::string AnalyticsService::json_line(const std::string& time, uint64_t seq, const std::string& name,
                                        const Parameters& parameters) {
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

AnalyticsService::AnalyticsService(Engine& engine, Settings settings) : engine_(engine), settings_(std::move(settings)) {
    previous_ = current_service;
    current_service = this;
    if (!settings_.collector_url.empty()) {
        std::istringstream in(read_local_file(settings_.folder / "analytics_queue.jsonl", max_file_bytes).text);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) {
                next_seq_ = std::max(next_seq_, seq_of(line) + 1);
                queue_.push_back(line);
            }
        if (!queue_.empty()) log_info("analytics: {} events from an earlier run wait for the collector", queue_.size());
    }
    // Sequence numbers keep growing over runs: the written file tells where they stood.
    std::istringstream log(file_text());
    for (std::string line; std::getline(log, line);) next_seq_ = std::max(next_seq_, seq_of(line) + 1);
    hook_.install(engine_, [this] { on_frame(); });
}

AnalyticsService::~AnalyticsService() {
    hook_.remove();
    if (request_ && WebClient::current()) WebClient::current()->cancel(request_);
    if (current_service == this) current_service = previous_;
}

AnalyticsService* AnalyticsService::current() { return current_service; }

std::string AnalyticsService::file_text() const { return read_local_file(file(), max_file_bytes).text; }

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
    std::string error;
    if (!append_local_file(file(), line + '\n', error)) {
        if (!file_failed_) log_error("analytics: cannot write {}; events are not kept on this machine", error);
        file_failed_ = true;
    }
    if (settings_.collector_url.empty()) return;
    queue_.push_back(line);
    save_queue();
}

void AnalyticsService::save_queue() {
    const auto path = settings_.folder / "analytics_queue.jsonl";
    const auto temp = settings_.folder / "analytics_queue.jsonl.new";
    {
        std::ofstream out(temp, std::ios::trunc);
        for (const std::string& line : queue_) out << line << '\n';
        out.flush();
        if (!out) {
            if (!queue_failed_) log_error("analytics: cannot write {}; waiting events live only in memory", temp.string());
            queue_failed_ = true;
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec && !queue_failed_) {
        log_error("analytics: cannot replace {}: {}", path.string(), ec.message());
        queue_failed_ = true;
    }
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
    request_ = client->send(std::move(r), [this](WebResponse&& answer) {
        request_ = 0;
        const size_t sent = in_flight_;
        in_flight_ = 0;
        if (!answer.ok) {
            log_info("analytics: the collector did not take {} events ({}); trying again later", sent, answer.error);
            next_try_ = engine_.real_time() + settings_.retry_seconds;
            return;
        }
        for (size_t i = 0; i < sent && !queue_.empty(); ++i) queue_.pop_front();
        save_queue();
    });
}

} // namespace th
