/*
 * Builds the immutable clips the audio code shares. Figures that cannot describe a sound are
 * turned away before the private constructor runs, so a clip that exists has a positive rate and
 * channel count, and its length can be worked out by division.
 */
#include "platform/audio/audio_clip.h"

#include "platform/core/log.h"

#include <algorithm>
#include <cmath>

namespace th {

ClipRef AudioClip::create(std::string name, int sample_rate, int channels,
                          std::vector<float> samples) {
    if (sample_rate <= 0 || channels <= 0) {
        log_error("clip '{}': {} samples a second in {} channels is not a sound", name, sample_rate,
                  channels);
        return nullptr;
    }
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        log_error("clip '{}': {} samples do not make whole frames of {} channels", name,
                  samples.size(), channels);
        return nullptr;
    }
    // Frames count samples per channel: 88200 samples in 2 channels are 44100 frames.
    const auto frames = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
    return ClipRef(
        new AudioClip(std::move(name), sample_rate, channels, std::move(samples), frames));
}

ClipRef AudioClip::length_only(std::string name, int sample_rate, int channels, int64_t frames) {
    if (sample_rate <= 0 || channels <= 0 || frames < 0) {
        log_error("clip '{}': {} frames at {} samples a second in {} channels is not a sound", name,
                  frames, sample_rate, channels);
        return nullptr;
    }
    return ClipRef(new AudioClip(std::move(name), sample_rate, channels, {}, frames));
}

ClipRef AudioClip::silence(std::string name, float seconds, int sample_rate) {
    // A negative length gives 0 frames, so the cast to a size never sees a negative number. A rate
    // below 1 counts as 1 here, but `create` still gets the real one and refuses it.
    const double frames =
        std::max(0.0, std::round(static_cast<double>(seconds) * std::max(sample_rate, 1)));
    return create(std::move(name), sample_rate, 1,
                  std::vector<float>(static_cast<size_t>(frames), 0.0f));
}

} // namespace th
