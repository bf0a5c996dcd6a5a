#pragma once
// The small sounds of handling one of the player's weapons, on the weapon's own (flat) source:
// its reload in three parts (the weapon's own reload sound pulls the magazine out, then
// `magIn` `magInShare` of the way through the reload, then `bolt` as it ends), and a spent
// casing landing `casingDelay` seconds of game time after each shot. A weapon put away mid-reload
// loses the rest of it, as the reload itself is lost.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <cstdint>
#include <vector>

namespace th {

class WeaponBehavior;

class WeaponFoley : public Behaviour {
    TH_BEHAVIOUR(WeaponFoley)
  public:
    // Set in the scene.
    Handle<WeaponBehavior> Weapon;
    ClipRef magIn;
    ClipRef bolt;
    /// Taken in turn.
    std::vector<ClipRef> casings;
    float magInShare = 0.55f;
    float casingDelay = 0.45f;
    float casingVolume = 0.8f;

  protected:
    void on_first_frame() override;
    void on_destroyed() override;

  private:
    Routine mag_in_after(float seconds);
    Routine casing_after(float seconds, ClipRef clip);
    void play(const ClipRef& clip, float volume_scale = 1.0f);

    uint64_t reload_listener_ = 0;
    uint64_t fired_listener_ = 0;
    size_t next_casing_ = 0;
    RoutineId mag_in_{};
};

} // namespace th
