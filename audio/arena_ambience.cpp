/*
 * Sets the sound device's room and starts the object's air once, at the first frame, and clears
 * the room on destruction.
 */
#include "audio/arena_ambience.h"

#include "audio/sound_options.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(ArenaAmbience)

void ArenaAmbience::on_first_frame() {
    if (SoundOptions::low_quality()) {
        AudioDevice::current().set_room("");
        return;
    }
    AudioDevice::current().set_room(room);
    // Without a source or a clip the room still applies.
    if (AudioSource* air = object().get<AudioSource>(); air && air->clip) {
        air->loop = true;
        air->play();
    }
}

void ArenaAmbience::on_destroyed() {
    AudioDevice::current().set_room("");
}

} // namespace th
