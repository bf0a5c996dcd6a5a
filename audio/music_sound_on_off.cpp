/*
 * Keeps the audio sources of one object at the saved volume of their channel. `collect` fills the
 * shared source list and `saved_volume` answers from a cache; the engine callbacks join the two,
 * gathering sources before setting their volumes. The first frame also takes the first source's
 * mute from the saved on/off switch.
 */
#include "audio/music_sound_on_off.h"

#include "menus/saved_keys.h"
#include "platform/core/scene_object.h"
#include "platform/prefs/prefs.h"

namespace th {

TH_OPERATIONS(music_sound_on_off)

void music_sound_on_off::collect() {
    AudioSources.clear();
    for (const auto& c : object().components())
        if (auto* source = component_cast<AudioSource>(c.get())) AudioSources.emplace_back(source);
    // Later frames compare this count with the object's own, so a source added after creation is
    // picked up without searching the components every frame.
    collected_from_ = object().components().size();
}

float music_sound_on_off::saved_volume() const {
    // Every frame asks; the answer only changes with the saved state.
    if (const uint64_t now = Prefs::changes();
        now != volume_read_at_ || isMusic != volume_of_music_) {
        volume_ = isMusic ? keys::music_value.read() : keys::sound_value.read();
        // The stamp starts at the largest 64-bit value so that the first call reads the key.
        volume_read_at_ = now;
        volume_of_music_ = isMusic;
    }
    return volume_;
}

void music_sound_on_off::set_volumes(float volume) {
    for (const Handle<AudioSource>& h : AudioSources)
        if (AudioSource* s = h.get()) s->set_volume(volume);
}

void music_sound_on_off::on_created() {
    collect();
    set_volumes(saved_volume());
}

void music_sound_on_off::on_shown() {
    collect();
    set_volumes(saved_volume());
}

void music_sound_on_off::on_first_frame() {
    if (object().components().size() != collected_from_) collect();
    // Null when the list is empty or the first source is gone; the mute is then skipped.
    AudioSource* first = AudioSources.empty() ? nullptr : AudioSources.front().get();
    if (isMusic) {
        set_volumes(keys::music_value.read());
        if (first) first->mute = keys::Music.read() == "yes";
    } else {
        // For effects this mute lasts only until `on_frame` sets it from the volume.
        if (first) first->mute = keys::Sound.read() == "yes";
        set_volumes(keys::sound_value.read());
    }
}

void music_sound_on_off::on_frame() {
    if (object().components().size() != collected_from_) collect();
    const float volume = saved_volume();
    for (const Handle<AudioSource>& h : AudioSources) {
        AudioSource* s = h.get();
        if (!s) continue;
        // Music keeps the mute of its first frame; effects go silent exactly at volume 0.
        if (!isMusic) s->mute = volume == 0.0f;
        s->set_volume(volume);
    }
}

} // namespace th
