#pragma once
// An audio source plays clips from its object: its own clip (play, stop, looping) and one-shots
// at a volume scale over it. Its volume (0 to 1) and mute apply to everything it plays. Hiding
// the object or turning the source off stops its sounds; a hidden or disabled source plays
// nothing. A request without a clip says so in the log and plays nothing.
//
// A spatial source is heard from the listener, the object tagged "MainCamera": at full level up
// to `minDistance` metres, then falling as `minDistance` ÷ distance, and not at all from
// `maxDistance` on. A source that is not spatial sounds the same everywhere.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

namespace th {

class AudioSource final : public Behaviour {
    TH_BEHAVIOUR(AudioSource)
  public:
    ClipRef clip;
    bool mute = false;
    bool loop = false;
    /// Starts the clip each time the source is shown.
    bool play_on_awake = false;
    /// Heard from the listener's place (see the file's head).
    bool spatial = false;
    float minDistance = 3.0f;
    float maxDistance = 80.0f;
    /// Rings in the room's reverb as well, though not spatial (the player's own weapon).
    bool in_room = false;

    /// The listener: sounds are heard at the object with this tag.
    static constexpr const char* listener_tag = "MainCamera";

    float volume() const { return volume_; }
    /// Sets the volume, held between 0 and 1.
    void set_volume(float v);
    /// What the listener hears of this source's sounds now: 0 while muted, else the volume
    /// times the fall-off with distance of a spatial source.
    float level() const;
    /// The fall-off of a spatial source at `distance` metres (1 near, 0 from `maxDistance` on).
    float distance_gain(float distance) const;

    /// Plays the clip from its start (a sound of it already playing starts over).
    void play();
    /// Stops the clip and every one-shot of this source.
    void stop();
    /// Plays `one` once over whatever this source plays, at `volume_scale` times its volume.
    void play_one_shot(const ClipRef& one, float volume_scale = 1.0f);
    /// True while the clip or a one-shot of this source sounds.
    bool is_playing() const;

  protected:
    void on_shown() override;
    void on_hidden() override;

  private:
    bool can_play(const char* what) const;

    float volume_ = 1.0f;
};

} // namespace th
