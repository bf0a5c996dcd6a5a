#pragma once
// The medic kit in the player's hands: each time he uses one (`FPSPlayer::medic_kit_used_at`), the
// weapon is put away, his hands bring the kit up into the view, tip its lid toward his eye and
// take it away again (the hands' model and its clip "use", the kit drawn with its own model at
// the hands' "kit" joint), and the weapon comes back.
#include "platform/backends/desktop/gltf_model.h"

#include <glm/glm.hpp>

namespace th {

class FPSPlayer;
class WorldScene;

class HeldMedicKit {
  public:
    /// Adds the hands (`hands`, with the kit `kit` in them) to `scene`'s held models while a use
    /// of `player`'s is under way at game time `now`, held from the eye `eye` (eye to world).
    /// Returns how far the weapon is put away: 0 in hand, 1 out of the view.
    float add(WorldScene& scene, const FPSPlayer& player, const GltfModel& hands,
              const GltfModel& kit, const glm::mat4& eye, double now);
    /// Seconds into the kit's use last drawn; negative while none is under way.
    float shown() const { return shown_; }
    /// Adds the hands and the kit `t` seconds into the use ("use" clip; false when the hands
    /// have none).
    static bool pose(WorldScene& scene, const GltfModel& hands, const GltfModel& kit,
                     const glm::mat4& eye, float t);

  private:
    float shown_ = -1.0f;
};

} // namespace th
