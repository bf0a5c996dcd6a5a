#pragma once
// A sound: interleaved float samples (-1 to 1) at a sample rate, with a name for logs and records.
// Clips are shared and never change once made.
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
    /// A silent clip `seconds` long (for scenes and tests that need only a length).
    static ClipRef silence(std::string name, float seconds, int sample_rate = 8000);

    const std::string& name() const { return name_; }
    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    /// Samples per channel.
    int64_t frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    /// Length in seconds.
    double length() const { return static_cast<double>(frames()) / sample_rate_; }
    const std::vector<float>& samples() const { return samples_; }

private:
    AudioClip(std::string name, int sample_rate, int channels, std::vector<float> samples)
        : name_(std::move(name)), sample_rate_(sample_rate), channels_(channels),
          samples_(std::move(samples)) {}

    std::string name_;
    int sample_rate_;
    int channels_;
    std::vector<float> samples_;
};

} // namespace th
