#pragma once
// The engine's log: plain text lines on standard error, with an optional capture for tests, and
// listeners that hear every line as well (whatever the sink).
#include <fmt/format.h>

#include <cstdint>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

enum class LogLevel { debug, info, warning, error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using Listener = std::function<void(LogLevel, std::string_view)>;

    /// Writes one line at the given level to the current sink (standard error by default).
    static void write(LogLevel level, std::string_view line);
    /// Replaces the sink; returns the previous one. An empty sink restores standard error.
    static Sink set_sink(Sink sink);
    /// Writes one line to standard error as the default sink does (for sinks that pass lines on).
    static void to_stderr(LogLevel level, std::string_view line);
    /// The least level standard error shows (warning by default: a player's terminal shows
    /// warnings and errors only); returns the previous one. Sinks and listeners hear every level.
    static LogLevel set_terminal_level(LogLevel lowest);
    /// Adds a listener that hears every line after the sink; the id removes it again. A line
    /// written from inside a listener reaches the sink only.
    static uint64_t add_listener(Listener listener);
    static void remove_listener(uint64_t id);
    static size_t listener_count();
};

/// Collects every log line while it lives; tests read `lines` and ask `contains`.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// True when some captured line contains `text`.
    bool contains(std::string_view text) const;
    /// How many captured lines contain `text`.
    int count(std::string_view text) const;
    std::vector<std::string> lines;

  private:
    Log::Sink previous_;
};

template <class... A> void log_debug(fmt::format_string<A...> f, A&&... a) {
    Log::write(LogLevel::debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void log_info(fmt::format_string<A...> f, A&&... a) {
    Log::write(LogLevel::info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void log_warning(fmt::format_string<A...> f, A&&... a) {
    Log::write(LogLevel::warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void log_error(fmt::format_string<A...> f, A&&... a) {
    Log::write(LogLevel::error, fmt::format(f, std::forward<A>(a)...));
}

} // namespace th
