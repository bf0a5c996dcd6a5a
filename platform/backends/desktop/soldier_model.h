#pragma once
// An enemy soldier drawn with his rigged model, its clips blended from what the combat kit says of
// him each frame:
// - standing, he idles; moving, he walks or runs, blended by his speed over the ground and paced
//   with it so his feet do not slide;
// - attacking the player, he aims; while his muzzle flashes, he shoots; once he has reached his
//   cover, he reloads there;
// - hit, he flinches forward or back (from where the player stands) for a moment and flashes red;
// - dead, he plays one of his deaths (chosen by the soldier, the same each time he is drawn) and
//   lies greyed until the kit removes him. The kit tips a dead body over; the model is stood up
//   again and falls by its own clip.
// Changes of clip cross-fade over a fifth of a second.
#include "platform/backends/desktop/gltf_model.h"
#include "platform/core/handle.h"

#include <glm/glm.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace th {

class SceneObject;
class WorldScene;

class SoldierModel {
  public:
    /// The clips and weights a soldier plays, by name.
    struct Blend {
        std::string clip;
        float time = 0.0f;
        float weight = 1.0f;
    };

    /// Adds the soldier `root` drawn with `model` to `scene` as he stands at game time `now`;
    /// `eye` is the player's eye.
    void add(WorldScene& scene, SceneObject& root, const GltfModel& model, double now,
             glm::vec3 eye);
    /// Forgets the soldiers not drawn since the last call (they were removed).
    void end_frame();
    /// What soldier `root` played last frame (empty for a soldier not drawn).
    std::vector<Blend> playing(const SceneObject& root) const;

  private:
    struct State {
        ObjectHandle soldier;
        double last_time = 0.0;
        glm::vec3 last_at{0.0f};
        float speed = 0.0f;
        /// Where the walk and run cycles are, 0 to 1.
        float cycle = 0.0f;
        std::string action;
        std::string previous_action;
        double action_since = 0.0;
        float previous_time = 0.0f;
        double died_at = -1.0;
        double hit_at = -1e9;
        bool hit_from_behind = false;
        std::vector<Blend> playing;
        bool seen = false;
    };
    std::unordered_map<const SceneObject*, State> states_;
    std::vector<GltfModel::Play> plays_;
    std::vector<glm::mat4> nodes_;
};

} // namespace th
