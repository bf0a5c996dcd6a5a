#pragma once
// The headless audio device: makes no sound, records the plays, and reports a source as playing
// for the length of its clips in real time (`Time::real_time()`), or until stopped. A run may be
// endless (the bot, a soak), so the records are bounded: the newest `max_records` plays are kept
// whole, and every clip's count of plays is kept for the whole run.
#include "platform/audio/audio_device.h"

#include <glm/vec3.hpp>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace th {

/// One sound started on a source.
struct PlayRecord {
    std::string clip;
    /// Name of the source's object.
    std::string source;
    float volume_scale = 1.0f;
    /// What the listener would hear: the source's level (volume, mute, distance) times the scale.
    float effective_volume = 0.0f;
    bool one_shot = false;
    bool looping = false;
    double game_time = 0.0;
    double real_time = 0.0;
    /// Where it was played (the source's object), and whether it is heard from there (a spatial
    /// source) or alike everywhere.
    glm::vec3 position{0.0f};
    bool spatial = false;
};

class RecordingAudioDevice : public AudioDevice {
  public:
    void play(const AudioSource& source, const ClipRef& clip, float volume_scale,
              bool one_shot) override;
    void stop(const AudioSource& source) override;
    bool is_playing(const AudioSource& source) const override;
    void set_headphones(bool on) override { headphones_ = on; }
    void set_room(std::string_view preset) override { room_ = preset; }
    /// As last set: headphones on, and the room's reverb preset (empty: none).
    bool headphones() const { return headphones_; }
    const std::string& room() const { return room_; }

    /// Plays kept whole; past it, the older half is forgotten.
    static constexpr size_t max_records = 4096;

    /// The newest plays (at most `max_records`), oldest first.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    /// Plays recorded since the last `clear`, the forgotten ones included: the play at
    /// `plays()[i]` is number `forgotten() + i` of them.
    long long recorded() const { return forgotten_ + static_cast<long long>(plays_.size()); }
    /// Plays no longer in `plays()`.
    long long forgotten() const { return forgotten_; }
    /// The kept plays after the first `seen` recorded ones, with `seen` moved on to `recorded()`:
    /// plays forgotten meanwhile are gone, and a `seen` past `recorded()` (the device was cleared
    /// since) starts over from the first play. Valid until the next play or clear.
    std::span<const PlayRecord> plays_since(long long& seen) const;
    /// How many plays were of the clip named `clip` since the last `clear`.
    int count(std::string_view clip) const;
    /// How many sounds are still sounding, on every source.
    int sounding() const;
    /// Forgets the records and counts (sounds still sounding keep sounding).
    void clear() {
        plays_.clear();
        counts_.clear();
        forgotten_ = 0;
    }

  private:
    struct Voice {
        const AudioSource* source;
        double ends; // real time; infinite while looping
        bool one_shot;
    };
    std::vector<PlayRecord> plays_;
    long long forgotten_ = 0;
    // Plays per clip name; as many entries as there are clips.
    std::map<std::string, int, std::less<>> counts_;
    std::vector<Voice> voices_;
    bool headphones_ = false;
    std::string room_;
};

} // namespace th
