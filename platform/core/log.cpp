#include "platform/core/log.h"

#include <cstdio>

namespace th {

namespace {
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
bool quiet = false;
} // namespace

void Log::write(LogLevel level, std::string_view line) {
    if (sink()) {
        sink()(level, line);
        return;
    }
    to_stderr(level, line);
}

void Log::to_stderr(LogLevel level, std::string_view line) {
    if (level == LogLevel::info && quiet) return;
    const char* prefix = level == LogLevel::error ? "error: " : level == LogLevel::warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

Log::Sink Log::set_sink(Sink s) {
    Sink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

void Log::set_quiet(bool q) { quiet = q; }

LogCapture::LogCapture() {
    previous_ = Log::set_sink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::set_sink(std::move(previous_)); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace th
