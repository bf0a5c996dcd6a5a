/*
 * Drives a pop-up's growth through incrementStep, a progress value counted from 0 to 1. The first
 * frame and each later appearance reset it through set_up; on_frame then scales the object,
 * advances the progress and shows next_obj once it has reached 1. In the sound-timed mode the clip
 * length sets the pace until hit runs, after which speed takes over.
 */
#include "ui/popup_scaling.h"

#include "audio/game_manager1.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "ui/blend.h"

namespace th {

TH_OPERATIONS(popup_scaling)

namespace {
void show_all(std::vector<ObjectHandle>& objects, bool show) {
    for (ObjectHandle& h : objects)
        if (SceneObject* o = h.get()) o->set_active(show);
}
} // namespace

void popup_scaling::on_first_frame() {
    first_time = false;
    once = false;
    show_all(next_obj, false);
    set_up(false);
}

void popup_scaling::on_shown() {
    // The show before the first frame is left to the first frame.
    if (first_time) return;
    once = false;
    show_all(next_obj, false);
    set_up(true);
}

void popup_scaling::set_up(bool play_hit_now) {
    // With this flag off neither scale nor progress is reset, so an appearance after a finished
    // run goes straight to showing next_obj.
    if (!QuickSlideOnEnable) return;
    object().transform().set_local_scale(glm::vec3(initial_scale_factor));
    incrementStep = 0.0f;
    if (is_sound_depended && !GameManager1::isSoundMute) {
        sound_player = object().get<AudioSource>();
        if (play_hit_now)
            if (AudioSource* s = sound_player.get()) s->play_one_shot(hit_sound, 1.0f);
        sound_time = hit_sound ? static_cast<float>(hit_sound->length()) : 0.0f;
    }
}

void popup_scaling::on_frame() {
    if (incrementStep >= 1.0f) {
        if (!once) {
            once = true;
            show_all(next_obj, true);
        }
        return;
    }
    Transform& t = object().transform();
    const glm::vec3 target(final_scale_factor);
    if (Time::scale() <= anim::paused_scale) {
        incrementStep += anim::paused_step;
        t.set_local_scale(anim::blend(t.local_scale(), target, curve.evaluate(incrementStep)));
    }
    // The blend starts from the current scale, not the initial one, so the steps of successive
    // frames compound.
    t.set_local_scale(anim::blend(t.local_scale(), target, curve.evaluate(incrementStep)));

    const float dt = Time::delta();
    const bool paced_by_sound = is_sound_depended && sound_player && sound_time > 0.0f;
    if (!paced_by_sound) {
        incrementStep += speed * dt;
        // A sound-timed pop-up without its sound still gets its effect at a tenth of the way.
        if (is_sound_depended && incrementStep >= 0.1f && !once) hit();
        return;
    }
    // With a 2 second clip, a tenth of the way is reached after 0.2 seconds of game time.
    incrementStep += dt / sound_time;
    if (incrementStep >= 0.1f && !once) hit();
}

void popup_scaling::hit() {
    if (AudioSource* s = sound_player.get()) s->play_one_shot(hit_sound, 1.0f);
    if (!sound_end_effect.empty()) {
        const glm::vec3 at = object().transform().position();
        object().engine().instantiate(sound_end_effect, {at.x, at.y, instantiate_z_pos},
                                      glm::quat(1, 0, 0, 0));
    }
    // Clearing the flag keeps the hit from repeating on the next frame and hands the remaining
    // growth to speed.
    is_sound_depended = false;
}

} // namespace th
