#pragma once
// What a web request asks for and what comes back. Every request carries its own limits: a
// hostile or broken server can make a request fail, never make a frame wait or memory grow.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace th {

struct WebLimits {
    /// Largest body accepted, in bytes; a longer one (announced or received) fails the request.
    size_t max_bytes = 1u << 20;
    /// Time allowed to connect, in milliseconds.
    long connect_timeout_ms = 10000;
    /// Time allowed for the whole request, redirects included, in milliseconds.
    long total_timeout_ms = 30000;
    /// Redirects followed (only to http and https addresses).
    int max_redirects = 3;
};

struct WebRequest {
    std::string url;
    /// "GET" or "POST".
    std::string method = "GET";
    /// Body of a POST.
    std::string body;
    /// Content type of a POST body.
    std::string content_type = "application/json";
    WebLimits limits;

    /// Why this request fails before anything is sent: an address that is not http(s), or a run
    /// told that no network can be reached (which touches no name server); empty when it may go.
    std::string refusal() const;
};

struct WebResponse {
    /// The transfer finished and the server answered with a 2xx status.
    bool ok = false;
    /// HTTP status of the last answer; 0 when none came.
    long status = 0;
    std::string body;
    /// What went wrong, for the log; empty when `ok`.
    std::string error;
};

/// Identifies a request in flight, for cancelling it; 0 is none.
using WebRequestId = uint64_t;

} // namespace th
