#pragma once
// An enemy soldier drawn as a low-poly figure of his own parts, posed from what the combat kit
// says of him each frame:
// - legs with thighs, shins and boots that stride while he moves over the ground (the stride
//   follows his speed), a pelvis and belt, a torso with its vest, arms from the shoulders to the
//   gun, a neck and a head with its helmet and goggles, his rifle with its magazine;
// - at the low ready while he walks or stands, the rifle at the shoulder while he attacks, kicked
//   back while its muzzle flashes; then a tracer streaks from the muzzle toward the player and
//   the flash glows at the kit's muzzle;
// - flinching back and flashing red for a moment when hit;
// - dead: grey, arms flung out, falling with his body (the kit tips it over backwards) and lying
//   until the kit removes him; no shadow once he lies.
// The parts are laid out in the soldier's own space, so whatever the kit does to his body (turn,
// fall) the figure follows.
#include "platform/core/handle.h"

#include <glm/glm.hpp>

#include <unordered_map>

namespace th {

class SceneObject;
class WorldScene;

class SoldierFigure {
  public:
    /// Adds the soldier `root` to `scene` as he stands at game time `now` (seconds); `eye` is the
    /// player's eye, where his tracers fly.
    void add(WorldScene& scene, SceneObject& root, double now, glm::vec3 eye);
    /// Forgets the soldiers not drawn since the last call (they were removed).
    void end_frame();
    /// Adds the flash at a soldier's shown muzzle `flash` and the tracer of his shot toward `eye`.
    static void add_shot(WorldScene& scene, const SceneObject& flash, double now, glm::vec3 eye);

  private:
    struct Stride {
        ObjectHandle soldier;
        double last_time = 0.0;
        glm::vec3 last_at{0.0f};
        /// Metres per second over the ground, measured between frames.
        float speed = 0.0f;
        float phase = 0.0f;
        float pace = 0.0f;
        bool seen = false;
    };
    std::unordered_map<const SceneObject*, Stride> strides_;
};

} // namespace th
