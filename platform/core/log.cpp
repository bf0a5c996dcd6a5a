/*
 * Passes each log line first to one replaceable sink, or to standard error when none is set, then
 * to the registered listeners. The terminal level filters standard error alone. LogCapture rests
 * on the sink swap: it installs a sink that stores lines and puts the previous one back when
 * destroyed.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace th {

namespace {
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
LogLevel terminal_level = LogLevel::warning;
struct Listening {
    uint64_t id;
    Log::Listener listener;
};
std::vector<Listening>& listeners() {
    static std::vector<Listening> l;
    return l;
}
uint64_t next_listener = 1;
std::mutex listeners_mutex;
thread_local bool in_listener = false;
} // namespace

void Log::write(LogLevel level, std::string_view line) {
    if (sink())
        sink()(level, line);
    else
        to_stderr(level, line);
    // The flag is per thread: a line logged from inside a listener has already reached the sink,
    // and calling the listeners again could recurse without end.
    if (in_listener) return;
    std::vector<Listening> now;
    {
        std::lock_guard lock(listeners_mutex);
        if (listeners().empty()) return;
        // Listeners run from this copy once the lock is released, since one that adds or removes a
        // listener would otherwise lock the same mutex twice.
        now = listeners();
    }
    in_listener = true;
    for (const Listening& l : now)
        if (l.listener) l.listener(level, line);
    in_listener = false;
}

uint64_t Log::add_listener(Listener listener) {
    std::lock_guard lock(listeners_mutex);
    listeners().push_back({next_listener, std::move(listener)});
    return next_listener++;
}

void Log::remove_listener(uint64_t id) {
    std::lock_guard lock(listeners_mutex);
    std::erase_if(listeners(), [id](const Listening& l) { return l.id == id; });
}

size_t Log::listener_count() {
    std::lock_guard lock(listeners_mutex);
    return listeners().size();
}

void Log::to_stderr(LogLevel level, std::string_view line) {
    if (level < terminal_level) return;
    const char* prefix = level == LogLevel::error     ? "error: "
                         : level == LogLevel::warning ? "warning: "
                         : level == LogLevel::debug   ? "debug: "
                                                      : "";
    // The view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

Log::Sink Log::set_sink(Sink s) {
    Sink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

LogLevel Log::set_terminal_level(LogLevel lowest) {
    return std::exchange(terminal_level, lowest);
}

LogCapture::LogCapture() {
    previous_ =
        Log::set_sink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() {
    // Captures that overlap must end in reverse order, or an ended one could be put back as the
    // sink.
    Log::set_sink(std::move(previous_));
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace th
