// The analytics queue as the service reads it at start: the input's first line is the number the
// collector last confirmed (analytics_sent), the rest the events still waiting
// (analytics_queue.jsonl), both as damaged as a full disk or a hand edit leaves them. Whatever the
// files hold, the queue stays within its cap, and one event added and the game started again
// finds the same events waiting: none lost, none made up.
#include "platform/core/engine.h"
#include "platform/services/analytics_service.h"
#include "quiet.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    th::fuzz::quiet_log();
    static th::Engine engine;
    namespace fs = std::filesystem;
    const fs::path dir = th::fuzz::scratch_folder() / "data";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t line_end = std::min(text.find('\n'), text.size());
    const size_t queue_at = std::min(line_end + 1, size);
    th::fuzz::write_file(dir / "analytics_sent", data, line_end);
    th::fuzz::write_file(dir / "analytics_queue.jsonl", data + queue_at, size - queue_at);

    th::AnalyticsService::Settings settings;
    settings.folder = dir;
    // Never reached: the service only posts on a later frame, and no frame is run.
    settings.collector_url = "http://127.0.0.1:9/collect";
    settings.max_queued = 64;
    size_t waiting = 0;
    {
        th::AnalyticsService first(engine, settings);
        if (first.queued() > settings.max_queued) __builtin_trap();
        first.custom_event("level_start", {{"level", 1}});
        waiting = first.queued();
        if (waiting == 0 || waiting > settings.max_queued) __builtin_trap();
    }
    {
        th::AnalyticsService again(engine, settings);
        if (again.queued() != waiting) __builtin_trap();
    }
    // A frame lets the engine forget the services' frame hooks, as the game's next frame would.
    engine.step(1.0f / 60.0f);
    return 0;
}
