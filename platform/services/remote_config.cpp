/*
 * Reads integer settings from a TOML text and swaps them in whole when a fetch ends. `fetch` uses
 * the address when one is set, else the file, and both routes finish in `complete`, which stores
 * the values and then raises the event. A failed read completes too, with an empty map, so earlier
 * values do not outlive it. Each fetch carries the generation it started in, and `reset` moves
 * that number on so that late answers are dropped.
 */
#include "platform/services/remote_config.h"

#include "platform/app/toml_file.h"
#include "platform/core/engine.h"
#include "platform/core/local_file.h"
#include "platform/core/log.h"
#include "platform/web/web_client.h"

#include <toml++/toml.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace th {

WebLimits RemoteConfig::default_limits() {
    WebLimits l;
    l.max_bytes = 64 * 1024;
    l.connect_timeout_ms = 5000;
    l.total_timeout_ms = 10000;
    l.max_redirects = 3;
    return l;
}

RemoteConfig& RemoteConfig::instance() {
    static RemoteConfig config;
    return config;
}

std::map<std::string, int, std::less<>> RemoteConfig::parse(std::string_view text,
                                                            std::string_view source) {
    std::map<std::string, int, std::less<>> out;
    std::string error;
    const std::optional<toml::table> parsed = parse_toml(text, std::string(source), error);
    if (!parsed) {
        log_warning("remote configuration from {}: not readable ({}); every value reads as absent",
                    source, error);
        return out;
    }
    const toml::table& t = *parsed;
    std::string bad;
    for (const auto& [key, node] : t) {
        // Only a TOML integer matches here: `1.0`, `"1"` and `true` are refused, not converted.
        const auto v = node.value_exact<int64_t>();
        // TOML integers have 64 bits, so 3000000000 parses but does not fit an `int`; its key
        // joins the refused ones.
        if (v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
            out[std::string(key.str())] = static_cast<int>(*v);
        else
            bad += (bad.empty() ? "" : ", ") + std::string(key.str());
    }
    if (!bad.empty())
        log_warning("remote configuration from {}: {} not a whole number; read as absent", source,
                    bad);
    return out;
}

void RemoteConfig::fetch() {
    ++fetching_;
    if (url_.empty())
        fetch_file(generation_);
    else
        fetch_url(generation_);
}

void RemoteConfig::fetch_file(uint64_t generation) {
    // Copied, so a `use_file` call before the read does not redirect this fetch.
    const std::filesystem::path file = file_;
    // Read at the start of the next frame, as an answer from afar would come.
    auto done = [this, generation, file] {
        // `reset` has already zeroed the count; completing a stale fetch would lower it for a
        // newer one and replace its values.
        if (generation != generation_) return;
        std::map<std::string, int, std::less<>> values;
        std::error_code ec;
        if (file.empty()) {
            // No source configured: every key reads as absent.
        } else if (const LocalFileText read = read_local_file(file, limits.max_bytes);
                   read.missing()) {
            log_info("remote configuration: no file {}; every value reads as absent",
                     file.string());
        } else if (!read) {
            // A settings file of a few lines; anything longer, or anything but a file, is not ours.
            log_warning("remote configuration: {}; every value reads as absent", read.error);
        } else {
            values = parse(read.text, file.string());
        }
        complete(std::move(values));
    };
    // Without an engine there is no later frame, so the handlers run before `fetch` returns.
    if (Engine::exists())
        Engine::current().post(std::move(done));
    else
        done();
}

void RemoteConfig::fetch_url(uint64_t generation) {
    const std::string url = url_;
    auto answered = [this, generation, url](WebResponse&& r) {
        if (generation != generation_) return;
        std::map<std::string, int, std::less<>> values;
        if (r.ok) {
            values = parse(r.body, url);
        } else {
            // The client's own error wins, then the status: 404 with no error text gives "HTTP
            // status 404", and status 0 gives "no answer".
            const std::string why = !r.error.empty() ? r.error
                                    : r.status       ? "HTTP status " + std::to_string(r.status)
                                                     : std::string("no answer");
            log_warning("remote configuration from {}: {}; every value reads as absent", url, why);
        }
        complete(std::move(values));
    };
    WebClient* client = WebClient::current();
    // A missing client is answered like a failed request, so the count still drops and the
    // handlers still hear.
    if (!client) {
        WebResponse none;
        none.error = "web requests are not available";
        if (Engine::exists())
            Engine::current().post([answered, none]() mutable { answered(std::move(none)); });
        else
            answered(std::move(none));
        return;
    }
    WebRequest request;
    request.url = url;
    request.limits = limits;
    client->send(std::move(request), answered);
}

void RemoteConfig::complete(std::map<std::string, int, std::less<>> values) {
    if (fetching_ > 0) --fetching_;
    // Stored before the event is raised, so a handler calling `get_int` sees the new values. Keys
    // the source no longer has fall back to the caller's default.
    values_ = std::move(values);
    completed_.raise();
}

int RemoteConfig::get_int(std::string_view key, int def) const {
    // Overrides live in their own map, so a completed fetch does not erase them.
    if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    return def;
}

void RemoteConfig::reset() {
    ++generation_;
    file_.clear();
    url_.clear();
    limits = default_limits();
    completed_.clear();
    values_.clear();
    overrides_.clear();
    fetching_ = 0;
}

} // namespace th
