/*
 * Turns a source's requests into calls on the current audio device and works out how loud the
 * listener hears them. Plays are turned away here when there is no clip or the source is hidden or
 * off; stops and queries go straight to the device, as the source itself keeps no playing state.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

#include <algorithm>
#include <cmath>

namespace th {

TH_OPERATIONS(AudioSource)

void AudioSource::set_volume(float v) {
    // NaN is caught first because clamp would let it through into each level worked out from the
    // volume.
    volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

float AudioSource::distance_gain(float distance) const {
    // The negated test makes a NaN distance silent as well.
    if (!(distance < maxDistance)) return 0.0f;
    const float near = std::max(minDistance, 0.0f);
    if (distance <= near) return 1.0f;
    // With a `minDistance` of 3, a listener 12 metres away hears 3 / 12 = 0.25 of the volume.
    return near / distance;
}

float AudioSource::level() const {
    if (mute) return 0.0f;
    if (!spatial) return volume_;
    const SceneObject* listener = object().engine().find_with_tag(listener_tag);
    // With nobody to hear it from, a spatial sound is heard as if at the listener.
    if (!listener) return volume_;
    const float d =
        glm::distance(listener->transform().position(), object().transform().position());
    return volume_ * distance_gain(d);
}

bool AudioSource::can_play(const char* what) const {
    if (active_and_enabled()) return true;
    log_warning("AudioSource on '{}' is hidden or off; {} plays nothing", object().name(), what);
    return false;
}

void AudioSource::play() {
    if (!clip) {
        log_warning("AudioSource on '{}' has no clip to play", object().name());
        return;
    }
    if (!can_play("play")) return;
    AudioDevice::current().play(*this, clip, 1.0f, false);
}

void AudioSource::stop() {
    AudioDevice::current().stop(*this);
}

void AudioSource::play_one_shot(const ClipRef& one, float volume_scale) {
    if (!one) {
        log_warning("AudioSource on '{}' was asked for a one-shot without a clip", object().name());
        return;
    }
    if (!can_play("the one-shot")) return;
    // Only the low end is held: a scale above 1 passes on to the device as it is.
    if (std::isnan(volume_scale) || volume_scale < 0.0f) volume_scale = 0.0f;
    AudioDevice::current().play(*this, one, volume_scale, true);
}

bool AudioSource::is_playing() const {
    return AudioDevice::current().is_playing(*this);
}

void AudioSource::on_shown() {
    if (play_on_awake && clip) play();
}

void AudioSource::on_hidden() {
    stop();
}

} // namespace th
