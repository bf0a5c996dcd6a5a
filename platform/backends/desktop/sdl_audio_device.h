#pragma once
// The window's sound output: an `AudioMixer` (OpenAL) rendering into an SDL2 audio device. When no
// sound device can be opened (no sound card, no sound server), it falls back to SDL's dummy driver,
// which takes the samples at the device's pace and plays them nowhere, so sources still play for
// the real length of their clips.
//
// Sources' levels (volume, mute) and places, and the listener's (the object tagged "MainCamera"),
// are taken when a sound starts and again on every `update`, which `follow` runs at the start of
// every frame of an engine. A spatial source is placed in the world; every other one is flat.
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/backends/desktop/audio_mixer.h"
#include "platform/core/handle.h"
#include "platform/input/frame_start_hook.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace th {

class Engine;

class SdlAudioDevice : public AudioDevice {
  public:
    struct Options {
        /// Output frames a second asked for (the device may choose another rate).
        int sample_rate = 48000;
        /// Frames per block handed to the device.
        int buffer_frames = 1024;
    };

    /// Opens the default sound device, or SDL's dummy driver when none opens (said in one log
    /// line); null, with a log line, when not even that opens.
    static std::unique_ptr<SdlAudioDevice> open(Options options);
    static std::unique_ptr<SdlAudioDevice> open() { return open(Options{}); }
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void play(const AudioSource& source, const ClipRef& clip, float volume_scale,
              bool one_shot) override;
    void stop(const AudioSource& source) override;
    bool is_playing(const AudioSource& source) const override;

    /// Takes every sounding source's volume and mute again, and drops the sounds of sources
    /// that no longer exist.
    void update();
    /// Runs `update` at the start of every frame of `engine` (until this device goes).
    void follow(Engine& engine);

    /// The SDL driver in use ("dummy" when no sound device could be opened).
    const std::string& driver() const { return driver_; }
    bool is_dummy() const { return driver_ == "dummy"; }
    /// Output frames a second, as the device gave them.
    int sample_rate() const { return sample_rate_; }
    /// Multiplies everything the device plays (0 to 1).
    void set_master_volume(float volume);
    void set_headphones(bool on) override;
    void set_room(std::string_view preset) override;
    /// Whether sound is rendered for headphones (HRTF) now.
    bool headphones() const;
    /// What the mixer is told of `source`: its place (a spatial source with a listener to hear
    /// it is placed, every other one flat) and its level there before the library's fall-off.
    static AudioMixer::Place place_of(const AudioSource& source, float& level);
    /// Voices sounding now.
    size_t voice_count() const;

  private:
    SdlAudioDevice() = default;
    /// Opens the audio subsystem and a device on the driver SDL chooses; false when either fails.
    bool try_open(const Options& options, std::string& error);
    void close();
    static void fill(void* self, uint8_t* stream, int length);
    /// Puts the mixer's listener where `engine`'s listener object is, if it has one.
    void follow_listener(Engine& engine);

    uint32_t device_ = 0;
    bool subsystem_ = false;
    std::string driver_;
    int sample_rate_ = 0;
    std::unique_ptr<AudioMixer> mixer_;
    // Main-thread record of the sources that have sounds, to find them again in `update`.
    std::unordered_map<const AudioSource*, Handle<const AudioSource>> sources_;
    FrameStartHook hook_;
    Engine* engine_ = nullptr;
    bool headphones_ = false;
};

} // namespace th
