#pragma once
// Sounds of the battle placed in the world, where they happen: bullets striking the ground, walls,
// crates, metal and bodies (each surface with a list of its own, taken in turn), and whatever
// else a level plays at a point (the air strike's whistles and bursts). Each sound takes one of
// the scene's spatial voices: a silent one, else the one that started longest ago.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/physics/physics.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

namespace th {

class AudioSource;

class BattleSounds : public Behaviour {
    TH_BEHAVIOUR(BattleSounds)
  public:
    static constexpr const char* tag = "battle_sounds";
    /// The surface of a body (a soldier or the player).
    static constexpr const char* flesh = "flesh";
    /// The surface of a shape that names none.
    static constexpr const char* default_surface = "dirt";

    // Set in the scene.
    /// Spatial sources on objects of their own, moved to each sound's place.
    std::vector<Handle<AudioSource>> Voices;
    /// Bullet impacts by surface ("dirt", "concrete", "wood", "metal", "flesh").
    std::map<std::string, std::vector<ClipRef>, std::less<>> impacts;

    /// Plays `clip` at `point` (world) at `volume_scale`.
    void play_at(const ClipRef& clip, const glm::vec3& point, float volume_scale = 1.0f);
    /// The sound of a bullet striking what `hit` names, at its point.
    void impact(const RaycastHit& hit);
    /// What `hit` struck is made of: a body is flesh, a shape its own surface or the default.
    static std::string surface_of(const RaycastHit& hit);

  protected:
    void on_created() override;

  private:
    std::map<std::string, size_t, std::less<>> next_impact_;
    std::vector<double> started_;
};

} // namespace th
