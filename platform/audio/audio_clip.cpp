/*
 * Two tests guard the one way to make a clip, so each clip has a positive rate and channel count
 * and its frame and length divisions never divide by zero.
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
    return ClipRef(new AudioClip(std::move(name), sample_rate, channels, std::move(samples)));
}

ClipRef AudioClip::silence(std::string name, float seconds, int sample_rate) {
    // Half a second at 8000 gives 4000 zero samples, and a negative length gives none. A rate
    // below 1 counts as 1 here, leaving the refusal to create.
    const double frames =
        std::max(0.0, std::round(static_cast<double>(seconds) * std::max(sample_rate, 1)));
    return create(std::move(name), sample_rate, 1,
                  std::vector<float>(static_cast<size_t>(frames), 0.0f));
}

} // namespace th
