/*
 * Mixes sounding voices into an interleaved float buffer. start puts a clip in the voice list; mix
 * clears the buffer, has add resample and sum each voice into it, drops those that ended, then
 * limits or clips the sum. A voice's position, counted in clip frames, carries over between mix
 * calls, so playback runs on across buffers.
 */
#include "platform/backends/desktop/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace th {

namespace {
// NaN and negative levels become silence, while levels above 1 pass and amplify.
float held_level(float v) {
    return std::isnan(v) ? 0.0f : std::max(v, 0.0f);
}
} // namespace

AudioMixer::AudioMixer(int sample_rate, int channels)
    : rate_(std::max(sample_rate, 1)), channels_(std::max(channels, 1)), limiter_(rate_, channels_) {}

void AudioMixer::set_master_volume(float volume) {
    master_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::start(SourceKey source, const ClipRef& clip, float level, float volume_scale,
                       bool one_shot, bool loop) {
    // An empty clip is turned away before the source's main sound is removed, and add can rely on
    // a length above zero for its fmod.
    if (!clip || clip->frames() == 0) return;
    if (!one_shot)
        std::erase_if(voices_, [&](const Voice& v) { return v.source == source && !v.one_shot; });
    // A 22050 Hz clip on a 44100 Hz output moves 0.5 clip frames per output frame.
    const double step = static_cast<double>(clip->sample_rate()) / rate_;
    voices_.push_back({source, clip, 0.0, step, held_level(level), held_level(volume_scale),
                       one_shot, loop && !one_shot});
}

void AudioMixer::stop(SourceKey source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

void AudioMixer::set_level(SourceKey source, float level) {
    for (Voice& v : voices_)
        if (v.source == source) v.level = held_level(level);
}

bool AudioMixer::playing(SourceKey source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.source == source && (v.loop || v.position < static_cast<double>(v.clip->frames()));
    });
}

bool AudioMixer::add(Voice& v, float* out, int frames) const {
    const AudioClip& clip = *v.clip;
    const std::vector<float>& s = clip.samples();
    const int64_t length = clip.frames();
    const int cc = clip.channels();
    const double end = static_cast<double>(length);
    const float gain = v.level * v.volume_scale * master_;

    // Unheard voices only move on.
    if (gain == 0.0f) {
        // A looping clip of 100 frames at position 90 with step 0.5 reaches 110 after 40 frames
        // and wraps to 10, so it is in the right place when heard again.
        v.position += v.step * frames;
        if (v.loop) v.position = std::fmod(v.position, end);
        return v.loop || v.position < end;
    }

    for (int i = 0; i < frames; ++i) {
        if (v.position >= end) {
            if (!v.loop) return false;
            // fmod rather than one subtraction, since a step can be longer than a very short clip.
            v.position = std::fmod(v.position, end);
        }
        const auto i0 = static_cast<int64_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        // Past the last frame a looping clip leans toward its first, a plain one holds its last.
        const int64_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
        const float* a = &s[static_cast<size_t>(i0 * cc)];
        const float* b = &s[static_cast<size_t>(i1 * cc)];
        float* o = out + static_cast<ptrdiff_t>(i) * channels_;
        if (channels_ == 1 && cc > 1) {
            float sum = 0.0f;
            for (int c = 0; c < cc; ++c)
                sum += a[c] + (b[c] - a[c]) * frac;
            // Mono output takes the mean of the clip's channels, so equal channels do not add up
            // louder.
            o[0] += gain * sum / static_cast<float>(cc);
        } else {
            for (int c = 0; c < channels_; ++c) {
                const int from = std::min(c, cc - 1); // a mono clip sounds on every channel
                o[c] += gain * (a[from] + (b[from] - a[from]) * frac);
            }
        }
        v.position += v.step;
    }
    // Tested again after the loop, so a voice that ends exactly with the buffer is dropped now and
    // not one call later.
    return v.loop || v.position < end;
}

void AudioMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    std::fill(out, out + n, 0.0f);
    std::erase_if(voices_, [&](Voice& v) { return !add(v, out, frames); });
    if (limiting_) {
        limiter_.process(out, frames);
        return;
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace th
