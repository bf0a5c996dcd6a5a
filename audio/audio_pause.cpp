/*
 * Sets the mute flag of the audio source on its own object from the statics of GameManager1:
 * apply_switches does so from the switches alone at creation and first frame, then on_frame
 * decides it anew.
 */
#include "audio/audio_pause.h"

#include "audio/game_manager1.h"
#include "menus/saved_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(AudioPause)

void AudioPause::apply_switches() {
    AudioSource* source = object().get<AudioSource>();
    if (isMusic && source) source->mute = GameManager1::isMusicMute;
    if (keys::Audio.exists()) {
        const bool master_off = keys::Audio.read() == "yes";
        GameManager1::isSoundMute = master_off;
        if (!isMusic && source) source->mute = master_off;
    }
}

void AudioPause::on_created() {
    apply_switches();
}

void AudioPause::on_first_frame() {
    apply_switches();
}

void AudioPause::on_frame() {
    AudioSource* source = object().get<AudioSource>();
    if (!source) return;
    // Both conditions are needed: a channel switched off with its volume at 0.4 stays audible.
    source->mute = isMusic ? GameManager1::isMusicMute && GameManager1::music_volume <= 0.0f
                           : GameManager1::isSoundMute && GameManager1::sound_volume <= 0.0f;
}

} // namespace th
