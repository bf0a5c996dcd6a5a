#pragma once
// A pop-up that grows from `initial_scale_factor` to `final_scale_factor` along its curve when its
// panel appears, also on a paused game (0.03 of progress per frame on top of the normal step). In
// the sound-timed mode the growth is paced by the length of `hit_sound`; at a tenth of the way the
// hit plays and `sound_end_effect` is spawned, and the rest of the way runs at `speed`. Objects in
// `next_obj` are hidden while it grows and shown when it has finished.
//
// With the sound switched off a sound-timed pop-up has no source and no length to go by: it then
// grows at `speed` like a plain one and, at a tenth of the way, still spawns its effect (silently),
// so the panel looks the same with and without sound.
#include "platform/animation/animation_curve.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>
#include <vector>

namespace th {

class AudioSource;

class popup_scaling : public Behaviour {
    TH_BEHAVIOUR(popup_scaling)
  public:
    // Set in the scene.
    AnimationCurve curve = AnimationCurve::linear(0, 0, 1, 1);
    float speed = 1.0f;
    bool QuickSlideOnEnable = true;
    std::vector<ObjectHandle> next_obj;
    float initial_scale_factor = 0.0f;
    float final_scale_factor = 1.0f;
    bool is_sound_depended = false;
    ClipRef hit_sound;
    /// Name of the template spawned at the hit (none: nothing is spawned).
    std::string sound_end_effect;
    float instantiate_z_pos = -22.0f;

    // Run-time.
    float incrementStep = 0.0f;
    bool first_time = true;
    bool once = false;
    Handle<AudioSource> sound_player;
    float sound_time = 0.0f;

  protected:
    void on_shown() override;
    void on_first_frame() override;
    void on_frame() override;

  private:
    void set_up(bool play_hit_now);
    void hit();
};

} // namespace th
