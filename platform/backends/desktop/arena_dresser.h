#pragma once
// The arena's blocks dressed with the game's models, as the model list's dressing of the arena
// says (the arena the scene's light names: "yard", "depot", "street"): the ground laid with its
// floor tile, each wall lined with its wall segments, and each cover block given the prop of the
// arena's cover list that fits it best (a coloured block 2.5 m or more high a container in its
// colour where the arena has containers; else the nearest in height, then in length), scaled to
// its block and turned a quarter when deeper than wide. The tutorial's supply crate and its
// ammunition boxes have models of their own, as has the yard's sign (`place_at`); the crate's lid
// swings up (its "open" clip) from the moment its contents show, and stays up. Until a model is
// read the block is drawn as a box.
#include "platform/assets/model_manifest.h"
#include "platform/backends/desktop/gltf_model.h"
#include "platform/core/handle.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace th {

class BoxCollider;
class ModelLibrary;
class SceneObject;
class WorldScene;

class ArenaDresser {
  public:
    /// The prop of `dressing`'s cover list that dresses block `name` of `size` (metres), coloured
    /// or not; empty when the list has none.
    static std::string prop_for(const ModelManifest& list, const ArenaDressing& dressing,
                                const std::string& name, glm::vec3 size, bool coloured);

    /// Adds the models dressing box `box` of `o` to `scene` at game time `now`; false when it is
    /// not a piece the arena dresses or its models are not read yet (the caller draws the box).
    bool dress(WorldScene& scene, ModelLibrary& library, const SceneObject& o,
               const BoxCollider& box, const std::optional<glm::vec4>& colour,
               const std::string& look, double now);

    /// Seconds into its "open" clip the supply crate `crate` was last drawn; negative while shut.
    float crate_opening(const SceneObject& crate) const;

    /// Adds model `name` placed as object `o` stands (its scale included); false until it is read.
    bool place_at(WorldScene& scene, ModelLibrary& library, const std::string& name,
                  const SceneObject& o);

  private:
    /// Places `model` scaled to `size` (from its listed size) at `frame`.
    bool place(WorldScene& scene, ModelLibrary& library, const std::string& model,
               const glm::mat4& frame, glm::vec3 size, glm::vec3 tint);
    const std::vector<glm::mat4>& rest(const GltfModel& m);
    /// Poses the supply crate just placed (`scene`'s last model) by how long ago it opened.
    void open_crate(WorldScene& scene, const SceneObject& crate, double now);

    struct Opening {
        Handle<const SceneObject> crate;
        double at = 0.0;
        float shown = -1.0f;
    };
    std::vector<Opening> openings_;

    std::optional<ModelManifest> manifest_;
    bool tried_ = false;
    std::unordered_map<const GltfModel*, std::vector<glm::mat4>> rest_nodes_;
    std::unordered_map<const GltfModel*, std::vector<glm::mat4>> rest_joints_;
};

} // namespace th
