#pragma once
// Applies the saved music or effects volume to the audio sources of its object: on creation, on
// each show and every frame. The sources are collected on creation and on each show, and again
// only when the object has gained a component since. Effects sources are muted every frame exactly
// while "sound_value" is 0; a music object's first source takes its mute from "Music" at the first
// frame only.
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <cstdint>
#include <vector>

namespace th {

class music_sound_on_off : public Behaviour {
    TH_BEHAVIOUR(music_sound_on_off)
  public:
    /// The sources play music when set, effects when clear; set in the scene.
    bool isMusic = false;
    /// The audio sources of the object.
    std::vector<Handle<AudioSource>> AudioSources;

  protected:
    void on_created() override;
    void on_shown() override;
    void on_first_frame() override;
    void on_frame() override;

  private:
    void collect();
    /// Components of the object when the sources were collected (components are never taken off).
    size_t collected_from_ = 0;
    /// The channel's saved volume ("music_value" or "sound_value"), read again only after the
    /// saved state has changed.
    float saved_volume() const;
    mutable float volume_ = 0.0f;
    mutable uint64_t volume_read_at_ = ~uint64_t(0);
    mutable bool volume_of_music_ = false;
    void set_volumes(float volume);
};

} // namespace th
