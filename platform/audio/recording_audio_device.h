#pragma once
// The headless audio device: makes no sound, records every play, and reports a source as
// playing for the length of its clips in real time (`Time::real_time()`), or until stopped.
#include "platform/audio/audio_device.h"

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
};

class RecordingAudioDevice : public AudioDevice {
public:
    void play(const AudioSource& source, const ClipRef& clip, float volume_scale,
              bool one_shot) override;
    void stop(const AudioSource& source) override;
    bool is_playing(const AudioSource& source) const override;

    /// Every play, oldest first.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    /// How many plays were of the clip named `clip`.
    int count(std::string_view clip) const;
    /// How many sounds are still sounding, on every source.
    int sounding() const;
    /// Forgets the records (sounds still sounding keep sounding).
    void clear() { plays_.clear(); }

private:
    struct Voice {
        const AudioSource* source;
        double ends; // real time; infinite while looping
        bool one_shot;
    };
    std::vector<PlayRecord> plays_;
    std::vector<Voice> voices_;
};

} // namespace th
