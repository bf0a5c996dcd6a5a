#pragma once
// Where audio sources send their sounds. The backend installs the device that does the work
// (the desktop's sound output, or the headless recorder); until one is installed, a built-in
// `RecordingAudioDevice` takes the sounds.
//
// A source has one main sound (its clip, started by play, restarted by the next play, looping
// when the source loops) and any number of one-shots on top; it is playing while any of them
// sounds. Sounds run in real time: pausing the game does not hold them.
#include "platform/audio/audio_clip.h"

#include <string_view>

namespace th {

class AudioSource;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    /// Starts `clip` on `source` at `volume_scale` times the source's volume: as its main sound,
    /// or as a one-shot over whatever it plays.
    virtual void play(const AudioSource& source, const ClipRef& clip, float volume_scale,
                      bool one_shot) = 0;
    /// Stops every sound of `source`.
    virtual void stop(const AudioSource& source) = 0;
    /// True while some sound of `source` is still sounding.
    virtual bool is_playing(const AudioSource& source) const = 0;
    /// Headphones: sound placed around the head where the device can (else ignored).
    virtual void set_headphones(bool) {}
    /// The room the listener is in, by reverb preset ("outdoors", "street", "hall"; empty for
    /// none); a device without room sound ignores it.
    virtual void set_room(std::string_view) {}

    /// The installed device (the built-in recorder when none is installed).
    static AudioDevice& current();
    /// Installs `device` (not owned; null puts the built-in recorder back).
    static void install(AudioDevice* device);
};

} // namespace th
