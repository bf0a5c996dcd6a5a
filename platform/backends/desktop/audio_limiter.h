#pragma once
// The mixer's last step: a peak limiter that keeps the summed sound under `ceiling` so that loud
// moments (several one-shots raised two to five times at once) are turned down for a moment
// instead of being cut flat at full scale.
//
// Sample by sample, on frames of interleaved channels, with one gain for all channels (the
// picture between the sides stays): the gain comes back toward 1 with the time constant
// `release_seconds`, and where a frame times that gain would pass the ceiling the gain drops at
// once to exactly what brings that frame to the ceiling. Sound under the ceiling with the gain
// at 1 passes untouched. The gain carries over from one block to the next.
#include <cstddef>

namespace th {

class AudioLimiter {
  public:
    static constexpr float default_ceiling = 0.95f;
    static constexpr float default_release_seconds = 0.08f;

    /// A limiter for `sample_rate` frames a second of `channels` samples (both at least 1).
    AudioLimiter(int sample_rate, int channels, float ceiling = default_ceiling,
                 float release_seconds = default_release_seconds);

    /// Limits `frames` frames of `samples` in place.
    void process(float* samples, int frames);
    /// The gain now (1 when nothing has been turned down lately).
    float gain() const { return gain_; }
    float ceiling() const { return ceiling_; }

  private:
    int channels_;
    float ceiling_;
    float release_; // share of the way back to 1 the gain goes in one frame
    float gain_ = 1.0f;
};

} // namespace th
