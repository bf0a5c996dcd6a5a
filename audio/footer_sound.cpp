/*
 * Starts the audio source on the same object when asked; without a source it does nothing.
 */
#include "audio/footer_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(FooterSound, {"PLaySound", &FooterSound::PLaySound})

void FooterSound::PLaySound() {
    if (AudioSource* source = object().get<AudioSource>()) source->play();
}

} // namespace th
