#pragma once
// The sound mixer of the desktop backend, apart from any sound device so that what it renders can
// be checked sample by sample: OpenAL Soft on a loopback device, rendered on demand into stereo
// float frames, then through our peak limiter (`AudioLimiter`) so that it never reaches full scale.
//
// Each voice (a source's main sound, looping or not, or one of its one-shots) is an OpenAL source
// at gain (the source's level × the voice's volume scale), under the master volume. A clip is
// converted once to the output rate by libsamplerate, so OpenAL resamples nothing. A flat voice
// (the UI, the voice lines, the player's own weapon) goes straight to the two sides; a placed one
// is heard from the listener with the inverse-distance model (full level up to its near distance,
// then near ÷ distance) and panned, or placed around the head (HRTF) with headphones; past its
// far distance it is silent. Voices that ring in the room are sent to the room's reverb.
//
// Not thread-safe: the sound device's thread and the game's main thread take turns under the
// device's lock.
#include "platform/audio/audio_clip.h"
#include "platform/backends/desktop/audio_limiter.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace th {

/// Where a voice is heard from.
struct MixerPlace {
    /// Placed in the world (else flat: the same on both sides, wherever the listener is).
    bool placed = false;
    /// World position, in the game's axes (+X right, +Y up, +Z forward).
    glm::vec3 position{0.0f};
    float near_distance = 3.0f;
    float far_distance = 80.0f;
    /// Sent to the room's reverb as well (placed voices always are).
    bool in_room = false;
};

class AudioMixer {
  public:
    /// Identifies the audio source a voice belongs to.
    using SourceKey = const void*;

    using Place = MixerPlace;

    /// A mixer rendering `sample_rate` stereo frames a second; `ok()` says whether OpenAL opened.
    explicit AudioMixer(int sample_rate, bool headphones = false);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool ok() const { return context_ != nullptr; }
    int sample_rate() const { return rate_; }
    static constexpr int channels() { return 2; }
    /// Multiplies everything (0 to 1; 1 at start).
    float master_volume() const { return master_; }
    void set_master_volume(float volume);

    /// Starts `clip` on `source` at `level` × `volume_scale`: a one-shot over the source's other
    /// sounds, or its main sound, which replaces the main sound it had and repeats when `loop`.
    void start(SourceKey source, const ClipRef& clip, float level, float volume_scale,
               bool one_shot, bool loop, const Place& place = {});
    /// Converts `clip` for a placed or a flat voice and hands it to the library, if not done
    /// before; `start` does it too. A long clip takes a while, and the device's thread touches no
    /// clip, so the sound device does this outside its lock.
    void prepare(const ClipRef& clip, bool placed);
    /// Stops every voice of `source`.
    void stop(SourceKey source);
    /// Sets the level of every voice of `source` (its volume, 0 when muted).
    void set_level(SourceKey source, float level);
    /// Moves every voice of `source`.
    void set_place(SourceKey source, const Place& place);
    /// Puts the listener at `position`, facing `forward` with `up` (game axes).
    void set_listener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    /// True while a voice of `source` has samples left (a looping one always has).
    bool playing(SourceKey source);
    /// Voices still sounding (those at their end are dropped first).
    size_t voice_count();
    /// With the limiter off (for measuring), the sum is only cut at full scale.
    void set_limiting(bool on) { limiting_ = on; }
    const AudioLimiter& limiter() const { return limiter_; }

    /// Headphones: placed voices are rendered around the head (HRTF) when the library has it;
    /// returns whether they now are.
    bool set_headphones(bool on);
    bool headphones() const { return hrtf_; }
    /// The room's reverb by preset name ("outdoors", "street", "hall"; empty or unknown: none).
    void set_room(std::string_view preset);
    /// The reverb preset in use (empty: none).
    const std::string& room() const { return room_; }
    /// Names of the room presets.
    static std::vector<std::string> room_presets();
    /// `clip`'s samples at `rate` in `channels` (1: its channels averaged; 2: a mono clip on both
    /// sides), converted by libsamplerate when the clip has another rate; empty, with a log line,
    /// when the conversion fails.
    static std::vector<float> converted(const AudioClip& clip, int rate, int channels);
    /// An OpenAL buffer of `clip` at `rate`, made in the current context: mono for a placed voice
    /// (the library pans it), stereo for a flat one, which it never pans; 0, with a log line, when
    /// it cannot be made.
    static unsigned make_buffer(const AudioClip& clip, int rate, bool placed);
    /// Sets OpenAL source `source`'s gain and placing: a placed voice in the world with the inverse
    /// distance model between its near and far distances, a flat one at the listener.
    static void place_source(unsigned source, float gain, const Place& place);
    /// A position of the game in OpenAL's axes: the game's forward is OpenAL's -Z.
    static void to_al(const glm::vec3& v, float out[3]);

    /// Writes the next `frames` stereo frames of the mix to `out` (`frames` × 2 floats).
    void mix(float* out, int frames);

  private:
    struct Voice {
        SourceKey source;
        unsigned id; // the OpenAL source
        ClipRef clip;
        float level;
        float volume_scale;
        bool one_shot;
        bool loop;
        Place place;
    };
    struct Buffers {
        ClipRef clip;        // kept so that the address is never another clip's while cached
        unsigned mono = 0;   // for placed voices
        unsigned stereo = 0; // for flat ones, both sides
    };
    void select() const;
    unsigned buffer_for(const ClipRef& clip, bool placed);
    void apply(const Voice& v) const;
    void drop_finished();
    void drop_unused_buffers();
    bool sounding(const Voice& v) const;

    int rate_;
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    bool hrtf_ = false;
    float master_ = 1.0f;
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClip*, Buffers> buffers_;
    unsigned slot_ = 0;   // the room's effect slot (0 without the effects extension)
    unsigned effect_ = 0; // its reverb
    std::string room_;
    AudioLimiter limiter_;
    bool limiting_ = true;
};

} // namespace th
