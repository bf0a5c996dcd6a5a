/*
 * Answers for a sound output from two sets of data: voices, each with the real time it ends, tell
 * what is sounding, while play records and counts per clip tell what was played. `play` writes to
 * both and `stop` touches only the voices. Nothing runs in between: voices past their end are
 * skipped by the queries and dropped at the next `play`.
 */
#include "platform/audio/recording_audio_device.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

#include <algorithm>
#include <limits>

namespace th {

void RecordingAudioDevice::play(const AudioSource& source, const ClipRef& clip, float volume_scale,
                                bool one_shot) {
    if (!clip) return;
    const double now = Time::real_time();
    const bool looping = !one_shot && source.loop;
    std::erase_if(voices_, [&](const Voice& v) { return v.ends <= now; });
    if (!one_shot) // a new main sound replaces the old one; one-shots go on
        std::erase_if(voices_, [&](const Voice& v) { return v.source == &source && !v.one_shot; });
    // An infinite end never passes, so a looping voice lasts until `stop` or the next main sound
    // of its source.
    voices_.push_back({&source,
                       looping ? std::numeric_limits<double>::infinity() : now + clip->length(),
                       one_shot});
    // At 4096 records the oldest 2048 go and `forgotten_` grows by as many, so `recorded()` stays
    // the same and play numbers keep their meaning.
    if (plays_.size() >= max_records) {
        const auto half = static_cast<std::ptrdiff_t>(max_records / 2);
        plays_.erase(plays_.begin(), plays_.begin() + half);
        forgotten_ += half;
    }
    auto counted = counts_.find(clip->name());
    if (counted == counts_.end()) counted = counts_.emplace(clip->name(), 0).first;
    ++counted->second;
    plays_.push_back({clip->name(), source.object().name(), volume_scale,
                      source.level() * volume_scale, one_shot, looping, Time::time(), now,
                      source.object().transform().position(), source.spatial});
}

void RecordingAudioDevice::stop(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source == &source; });
}

bool RecordingAudioDevice::is_playing(const AudioSource& source) const {
    const double now = Time::real_time();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == &source && now < v.ends; });
}

int RecordingAudioDevice::sounding() const {
    const double now = Time::real_time();
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [&](const Voice& v) { return now < v.ends; }));
}

std::span<const PlayRecord> RecordingAudioDevice::plays_since(long long& seen) const {
    if (seen > recorded()) seen = 0;
    // Turns a play number into an index: with 2048 forgotten, a `seen` of 3000 starts at index
    // 952, and one of 1000 starts at 0.
    const auto first = static_cast<size_t>(std::max(seen, forgotten_) - forgotten_);
    seen = recorded();
    return std::span<const PlayRecord>(plays_).subspan(first);
}

int RecordingAudioDevice::count(std::string_view clip) const {
    const auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

} // namespace th
