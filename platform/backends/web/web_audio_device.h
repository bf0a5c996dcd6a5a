#pragma once
// The page's sound output: the toolchain's OpenAL over the browser's Web Audio, with the standard
// calls only. Each voice (a source's main sound, looping or not, or one of its one-shots) is one
// OpenAL source at gain (the source's level × the play's volume scale), as in the window. Each
// clip is converted once to the page's output rate (libsamplerate, as the window's mixer does),
// so the browser resamples nothing. A spatial source with a listener to hear it is placed in the
// world and panned with the inverse-distance model (full level up to its near distance, then
// near ÷ distance, silent past its far distance); the player's own weapon, the voice lines, the
// music and the UI are flat. The sum goes through a peak limiter on the page's output, so the
// loud cues' scales of 2 to 5 never clip.
//
// Browsers start sound only after the player touches the page: until the page's audio context
// runs, nothing is started. A one-shot asked for before then is dropped (it would sound late);
// a looping main sound (the music) waits and starts when the sound does.
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/backends/desktop/audio_mixer.h"
#include "platform/core/handle.h"
#include "platform/input/frame_start_hook.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace th {

class Engine;

class WebAudioDevice : public AudioDevice {
  public:
    /// Opens the page's sound (an OpenAL context over Web Audio); null, with a log line, when the
    /// browser gives none.
    static std::unique_ptr<WebAudioDevice> open();
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    void play(const AudioSource& source, const ClipRef& clip, float volume_scale,
              bool one_shot) override;
    void stop(const AudioSource& source) override;
    bool is_playing(const AudioSource& source) const override;

    /// Starts the music that waited for the page's sound, follows the listener, takes every
    /// sounding source's level and place again, and drops the sounds of sources that are gone.
    void update();
    /// Runs `update` at the start of every frame of `engine` (until this device goes).
    void follow(Engine& engine);

    /// True once the page's audio context runs (after the player's first touch, click or key).
    bool running() const;
    /// Output frames a second of the page's sound.
    int sample_rate() const { return rate_; }
    /// OpenAL sources started since the page opened, in all and of the clip named `clip`.
    long long sources_started() const { return started_; }
    int started_of(std::string_view clip) const;
    /// Of those, the ones placed in the world (panned and lowered with distance).
    long long placed_started() const { return placed_started_; }
    /// Plays asked for before the page's sound ran (dropped, or the music held until it runs).
    long long held_back() const { return held_back_; }
    /// Voices sounding now.
    size_t voice_count();

    /// The open device (null when none), for the page's probes.
    static WebAudioDevice* instance();

  private:
    struct Voice {
        const AudioSource* source;
        unsigned id; // the OpenAL source
        float level;
        float volume_scale;
        bool one_shot;
        MixerPlace place;
    };
    struct Waiting {
        Handle<const AudioSource> source;
        ClipRef clip;
        float volume_scale;
    };
    struct Buffers {
        ClipRef clip;        // kept so that the address is never another clip's while cached
        unsigned mono = 0;   // for placed voices
        unsigned stereo = 0; // for flat ones, both sides
    };

    WebAudioDevice() = default;
    void start(const AudioSource& source, const ClipRef& clip, float volume_scale, bool one_shot);
    unsigned buffer_for(const ClipRef& clip, bool placed);
    void apply(const Voice& v) const;
    bool sounding(const Voice& v) const;
    void drop_finished();
    void drop_unused_buffers();
    void stop_main(const AudioSource* source);
    void follow_listener(Engine& engine);

    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    int rate_ = 48000;
    std::vector<Voice> voices_;
    std::vector<Waiting> waiting_;
    std::unordered_map<const AudioClip*, Buffers> buffers_;
    std::unordered_map<const AudioSource*, Handle<const AudioSource>> sources_;
    std::map<std::string, int, std::less<>> started_by_clip_;
    long long started_ = 0;
    long long placed_started_ = 0;
    long long held_back_ = 0;
    FrameStartHook hook_;
    Engine* engine_ = nullptr;
};

} // namespace th
