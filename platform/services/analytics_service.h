#pragma once
// The analytics service of this machine: every custom event is appended as one JSON object a
// line ({"time": ..., "name": ..., "parameters": {...}}) to `analytics.jsonl` in the data folder.
// With a collector address, events also wait in `analytics_queue.jsonl` (which survives a
// restart) and are posted to the collector in batches, oldest first, one batch at a time; a batch
// leaves the queue only once the collector took it, so a collector that is down loses nothing.
// Every event carries a sequence number that only grows, also over restarts, so a collector can
// drop a batch it already had when its answer was lost. At most `max_queued` events wait; the
// queue file is appended to as events come and written whole only now and then, once the
// collector's confirmed events make up most of it.
#include "platform/input/frame_start_hook.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace th {

class Engine;

class AnalyticsService {
  public:
    struct Settings {
        std::filesystem::path folder;
        /// http(s) address of a collector; empty: events are only written to the file.
        std::string collector_url;
        /// Events in one posted batch.
        size_t batch_size = 50;
        /// Seconds of real time before a failed batch is tried again.
        double retry_seconds = 5.0;
        /// Events kept waiting for the collector at most; past it the oldest are dropped (counted).
        size_t max_queued = 10'000;
        /// Size the events file grows to before it starts again (the earlier part kept as .1).
        uint64_t max_file_bytes = 8 * 1024 * 1024;
    };
    using Parameters = std::map<std::string, int>;
    /// Largest events file or queue read back, in bytes.
    static constexpr size_t max_file_bytes = 64 * 1024 * 1024;

    AnalyticsService(Engine& engine, Settings settings);
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;
    /// The installed service (the most recent one that lives), or null.
    static AnalyticsService* current();

    /// Starts the services platform; `done` runs at the start of a later frame.
    void initialize(std::function<void()> done);
    /// Asks for the consents the service requires; `done` runs at the start of a later frame.
    void request_consents(std::function<void()> done);
    /// Records the custom event `name` with its parameters.
    void custom_event(const std::string& name, const Parameters& parameters);

    bool initialized() const { return initialized_; }
    /// The file every event is written to.
    std::filesystem::path file() const { return settings_.folder / "analytics.jsonl"; }
    /// What the file holds now (empty when it cannot be read).
    std::string file_text() const;
    /// Events waiting for the collector.
    size_t queued() const { return queue_.size(); }
    /// Events dropped this run, the oldest first, because too many waited for the collector.
    size_t dropped() const { return dropped_; }
    /// The queue of events waiting for the collector, one line each, appended as they come.
    std::filesystem::path queue_file() const { return settings_.folder / "analytics_queue.jsonl"; }
    /// The highest number the collector confirmed.
    std::filesystem::path sent_file() const { return settings_.folder / "analytics_sent"; }
    /// A batch is on its way to the collector.
    bool sending() const { return in_flight_ > 0; }
    /// The JSON line of an event, as written to the file.
    static std::string json_line(const std::string& time, uint64_t seq, const std::string& name,
                                 const Parameters& parameters);

  private:
    void on_frame();
    void send_batch();
    void drop_oldest();
    /// Writes the queue file whole from the events waiting (what the collector confirmed goes).
    void rewrite_queue();

    Engine& engine_;
    Settings settings_;
    AnalyticsService* previous_ = nullptr;
    FrameStartHook hook_;
    bool initialized_ = false;
    bool file_failed_ = false;
    bool queue_failed_ = false;
    std::deque<std::string> queue_;
    size_t file_lines_ = 0; // lines in the queue file, confirmed ones included
    size_t dropped_ = 0;
    uint64_t confirmed_ = 0;
    uint64_t file_bytes_ = 0;
    uint64_t next_seq_ = 1;
    size_t in_flight_ = 0; // events of the batch being posted
    uint64_t request_ = 0;
    double next_try_ = 0.0;
};

} // namespace th
