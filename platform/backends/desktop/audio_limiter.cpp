/*
 * Holds interleaved float samples within a ceiling through one gain kept between calls, raised a
 * little each frame and cut the moment a peak would pass.
 */
#include "platform/backends/desktop/audio_limiter.h"

#include <algorithm>
#include <cmath>

namespace th {

AudioLimiter::AudioLimiter(int sample_rate, int channels, float ceiling, float release_seconds)
    : channels_(std::max(channels, 1)),
      ceiling_(std::isfinite(ceiling) && ceiling > 0.0f ? std::min(ceiling, 1.0f)
                                                        : default_ceiling) {
    const float rate = static_cast<float>(std::max(sample_rate, 1));
    const float tau = std::isfinite(release_seconds) && release_seconds > 0.0f
                          ? release_seconds
                          : default_release_seconds;
    // At 48000 frames a second and 0.08 seconds the divisor is 3840, so each frame closes about
    // 0.026 percent of the gap to 1.
    release_ = 1.0f - std::exp(-1.0f / (rate * tau));
}

void AudioLimiter::process(float* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<ptrdiff_t>(f) * channels_;
        float peak = 0.0f;
        for (int c = 0; c < channels_; ++c) {
            // Nothing but numbers reaches the sound device.
            if (!std::isfinite(frame[c])) frame[c] = 0.0f;
            peak = std::max(peak, std::abs(frame[c]));
        }
        gain_ += (1.0f - gain_) * release_;
        // The peak is above zero here because the ceiling is; a peak of 1.9 against 0.95 sets the
        // gain to 0.5.
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        if (gain_ == 1.0f) continue;
        for (int c = 0; c < channels_; ++c) {
            frame[c] *= gain_;
            // Float rounding may leave a hair over the ceiling.
            frame[c] = std::clamp(frame[c], -ceiling_, ceiling_);
        }
    }
}

} // namespace th
