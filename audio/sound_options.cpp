/*
 * Both options are read from the saved keys at each call, with no copy held here.
 */
#include "audio/sound_options.h"

#include "menus/saved_keys.h"
#include "platform/audio/audio_device.h"

namespace th {

bool SoundOptions::headphones() {
    return keys::audio_headphones.read() == 1;
}

bool SoundOptions::low_quality() {
    return keys::audio_quality.read() == "low";
}

void SoundOptions::set_headphones(bool on) {
    keys::audio_headphones.write(on ? 1 : 0);
    // Has to follow the write, because `apply` reads the key back.
    apply();
}

void SoundOptions::set_low_quality(bool low) {
    keys::audio_quality.write(low ? "low" : "high");
}

void SoundOptions::apply() {
    AudioDevice::current().set_headphones(headphones());
}

} // namespace th
