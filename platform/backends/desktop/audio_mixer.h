#pragma once
// The sound mixer of the desktop backend, apart from any sound device so that its sums can be
// checked sample by sample. It keeps the voices that sound (a source's main sound, looping or not,
// and its one-shots), resamples each clip to the output rate by linear interpolation, and sums
// them in float at (the source's level × the voice's volume scale × the master volume), and
// passes the sum through a peak limiter (`AudioLimiter`) so that it never reaches full scale. A
// source's level is its volume, or 0 while it is muted: a muted source goes on playing unheard.
//
// Not thread-safe: the sound device's thread and the game's main thread take turns under the
// device's lock.
#include "platform/audio/audio_clip.h"
#include "platform/backends/desktop/audio_limiter.h"

#include <cstddef>
#include <vector>

namespace th {

class AudioMixer {
  public:
    /// Identifies the audio source a voice belongs to.
    using SourceKey = const void*;

    /// A mixer for output at `sample_rate` frames a second of `channels` interleaved samples
    /// (both at least 1).
    AudioMixer(int sample_rate, int channels);

    int sample_rate() const { return rate_; }
    int channels() const { return channels_; }
    /// Multiplies everything (0 to 1; 1 at start).
    float master_volume() const { return master_; }
    void set_master_volume(float volume);

    /// Starts `clip` on `source` at `level` × `volume_scale`: a one-shot over the source's other
    /// sounds, or its main sound, which replaces the main sound it had and repeats when `loop`.
    void start(SourceKey source, const ClipRef& clip, float level, float volume_scale,
               bool one_shot, bool loop);
    /// Stops every voice of `source`.
    void stop(SourceKey source);
    /// Sets the level of every voice of `source` (its volume, 0 when muted).
    void set_level(SourceKey source, float level);
    /// True while a voice of `source` has samples left (a looping one always has).
    bool playing(SourceKey source) const;
    size_t voice_count() const { return voices_.size(); }
    /// With the limiter off (for measuring), the sum is only cut at full scale.
    void set_limiting(bool on) { limiting_ = on; }
    const AudioLimiter& limiter() const { return limiter_; }

    /// Writes the next `frames` frames of the mix to `out` (`frames` × `channels()` floats) and
    /// moves every voice on; voices that reach their end are dropped.
    void mix(float* out, int frames);

  private:
    struct Voice {
        SourceKey source;
        ClipRef clip;
        double position; // in the clip's frames
        double step;     // clip frames per output frame
        float level;
        float volume_scale;
        bool one_shot;
        bool loop;
    };
    /// Adds `frames` frames of `v` to `out`; false when the voice came to its end.
    bool add(Voice& v, float* out, int frames) const;

    int rate_;
    int channels_;
    float master_ = 1.0f;
    std::vector<Voice> voices_;
    AudioLimiter limiter_;
    bool limiting_ = true;
};

} // namespace th
