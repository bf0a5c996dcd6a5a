#pragma once
// A sound: interleaved float samples (-1 to 1) at a sample rate, with a name for logs and records.
// Clips are shared and never change once made. A headless run, which plays nothing aloud, keeps
// only a clip's length: its samples stay undecoded (`has_samples()` false).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace th {

class AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    /// A clip of the given samples (frames of `channels` samples each); null, with a log line,
    /// when the rate or the channel count is not positive or the samples do not fill whole frames.
    static ClipRef create(std::string name, int sample_rate, int channels,
                          std::vector<float> samples);
    /// A clip of `frames` frames whose samples are not kept (a headless run's); null, with a log
    /// line, as `create`.
    static ClipRef length_only(std::string name, int sample_rate, int channels, int64_t frames);
    /// A silent clip `seconds` long (for scenes and tests that need only a length).
    static ClipRef silence(std::string name, float seconds, int sample_rate = 8000);

    const std::string& name() const { return name_; }
    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    /// Samples per channel.
    int64_t frames() const { return frames_; }
    /// Length in seconds.
    double length() const { return static_cast<double>(frames()) / sample_rate_; }
    /// The samples; empty for a clip made by `length_only`.
    const std::vector<float>& samples() const { return samples_; }
    bool has_samples() const { return frames_ == 0 || !samples_.empty(); }

  private:
    AudioClip(std::string name, int sample_rate, int channels, std::vector<float> samples,
              int64_t frames)
        : name_(std::move(name)), sample_rate_(sample_rate), channels_(channels),
          samples_(std::move(samples)), frames_(frames) {}

    std::string name_;
    int sample_rate_;
    int channels_;
    std::vector<float> samples_;
    int64_t frames_;
};

} // namespace th
