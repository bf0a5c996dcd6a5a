#pragma once
// A recorded run as the replay file holds it (docs/replay.md): the version stamp of the game that
// made it, how the run was played (the input per frame, the bot, or a script), what it started
// from (seed, date, network, clock, flags, the data folder's settings files and saved state), and
// for every frame its real time step, a digest of the game's state at its start, a digest of the
// sounds played so far and the events fed before it; then the end of the run.
#include "app/replay_event.h"
#include "platform/prefs/pref_store.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace th {

struct ReplayFrame {
    int64_t frame = 0;
    /// The real seconds the frame was given.
    float real_seconds = 0.0f;
    /// Digest of the game's state at the frame's start (`ReplaySession::state_digest`).
    uint64_t state = 0;
    /// Digest of every sound played before the frame; nullopt where sounds were not heard (a
    /// window).
    std::optional<uint64_t> sounds;
    /// What was fed before the frame, in order, as record lines.
    std::vector<std::string> events;
};

struct ReplayRecord {
    /// The number of this layout of the file; a file of another layout is refused.
    static constexpr int format = 1;
    static constexpr std::string_view magic = "tarnhollow-replay";
    /// Largest replay file read, in bytes (hours of play at a line a frame).
    static constexpr std::size_t max_bytes = 256 * 1024 * 1024;

    /// Digests of the program and of the game's data folder that made the run.
    uint64_t build = 0;
    uint64_t data = 0;
    /// "input" (every event fed back), "autoplay" (the bot plays again) or "script".
    std::string mode = "input";
    int autoplay_levels = 0;
    uint32_t seed = 0;
    std::string date;
    bool online = false;
    /// The time of day the run started (seconds since 1970).
    int64_t clock = 0;
    /// The flags of the run that shape it (the ones the record sets itself left out).
    std::vector<std::string> args;
    /// Files of the data folder at the start, by name.
    std::vector<std::pair<std::string, std::string>> files;
    /// The saved state at the start.
    std::vector<PrefStore::Entry> prefs;
    std::string script;
    std::vector<ReplayFrame> frames;
    /// After the last frame.
    uint64_t final_state = 0;
    std::optional<uint64_t> final_sounds;
    int64_t sound_count = 0;

    void write(std::ostream& out) const;
    /// Reads a whole record; nullopt with `why` (one line) when it is not a complete, well-formed
    /// one.
    static std::optional<ReplayRecord> read(std::istream& in, std::string& why);
};

} // namespace th
