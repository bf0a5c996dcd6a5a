#pragma once
// Footsteps of whoever carries it (the player, a soldier), on the audio source of its own object:
// one step every `stride` metres walked on the ground, from the list of the surface under the
// feet (the ground's own, or that of the crate or block stood on), taken in turn. A fall, a jump
// or a body carried off the ground takes no steps; a jump of more than `teleport` metres in one
// frame (a respawn, a placing) is no walk.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

namespace th {

class Footsteps : public Behaviour {
    TH_BEHAVIOUR(Footsteps)
  public:
    // Set in the scene.
    /// Steps by surface ("dirt", "concrete", ...); a surface without a list takes "dirt"'s.
    std::map<std::string, std::vector<ClipRef>, std::less<>> clips;
    /// Metres between two steps.
    float stride = 1.7f;
    float volumeScale = 1.0f;
    float teleport = 3.0f;

    /// Steps taken so far.
    int taken() const { return taken_; }

  protected:
    void on_shown() override;
    void on_frame() override;

  private:
    /// What the feet stand on now ("" in the air).
    std::string ground() const;

    glm::vec3 last_{0.0f};
    bool placed_ = false;
    float walked_ = 0.0f;
    int taken_ = 0;
    std::map<std::string, size_t, std::less<>> next_;
};

} // namespace th
