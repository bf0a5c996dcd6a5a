#pragma once
// A model read from a glTF binary (.glb) into plain memory, ready to be handed to the GPU: its
// meshes with their skin weights, its materials with their pictures decoded, its node tree and
// its animation clips. It poses itself: given clips and their weights it blends the nodes'
// motions and gives the matrices each joint moves its vertices by. Reading needs no GL context,
// so a worker thread can do it while the game runs.
//
// glTF is right-handed and our world left-handed (both +y up, +z forward): the model is mirrored
// across x when it is placed (`to_world`); its front faces still wind counter-clockwise on the
// screen, as the renderer draws them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace th {

struct ModelVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    /// Up to four joints (indices into the skin's joints) and their weights; all zero unskinned.
    glm::vec4 joints{0.0f};
    glm::vec4 weights{0.0f};
};

struct ModelPicture {
    int width = 0;
    int height = 0;
    /// Rows of RGBA bytes, top row first.
    std::vector<unsigned char> rgba;
};

struct ModelMaterial {
    glm::vec4 colour{1.0f};
    /// Index into `pictures`, or -1 for none.
    int picture = -1;
    /// Its relief: a tangent-space normal map in `pictures` (x along u, y up the picture, z out
    /// of the surface), or -1 for none.
    int normal_picture = -1;
    float roughness = 0.8f;
    float metallic = 0.0f;
};

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    int material = -1;
    /// The node that places it (its matrix is ignored once skinned, as glTF says).
    int node = -1;
    bool skinned = false;
};

class GltfModel {
  public:
    struct Node {
        std::string name;
        int parent = -1;
        glm::vec3 translation{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    struct Channel {
        enum class Path { translation, rotation, scale };
        int node = -1;
        Path path = Path::translation;
        bool step = false;
        std::vector<float> times;
        /// Three floats a key (four for rotations, x y z w).
        std::vector<float> values;
    };
    struct Clip {
        std::string name;
        float duration = 0.0f;
        std::vector<Channel> channels;
    };
    /// A clip played at a time with a weight, for `pose`.
    struct Play {
        int clip = -1;
        float time = 0.0f;
        float weight = 1.0f;
    };

    /// Reads the glTF binary at `path`; nothing, with the reason in `error`, when it cannot.
    static std::unique_ptr<GltfModel> load(const std::filesystem::path& path, std::string& error);

    /// The clip called `name`, or -1.
    int clip(std::string_view name) const;
    /// The node called `name`, or -1.
    int node(std::string_view name) const;

    /// Blends the clips in `plays` (weights need not add up to 1; nodes no clip moves keep their
    /// rest pose) into every node's model-space matrix, in `node_matrices`, and each skin joint's
    /// vertex matrix, in `joint_matrices`. An empty `plays` gives the rest pose.
    void pose(const std::vector<Play>& plays, std::vector<glm::mat4>& node_matrices,
              std::vector<glm::mat4>& joint_matrices) const;

    /// The model's space to our world's, for a model placed by `frame` (object to world).
    static glm::mat4 to_world(const glm::mat4& frame);

    std::vector<Node> nodes;
    std::vector<ModelPrimitive> primitives;
    std::vector<ModelMaterial> materials;
    std::vector<ModelPicture> pictures;
    std::vector<Clip> clips;
    /// The skin's joints (node indices) and their inverse bind matrices.
    std::vector<int> joints;
    std::vector<glm::mat4> inverse_binds;
    /// Triangles over every primitive.
    size_t triangles() const;
    /// A sphere round every vertex at rest, in the model's space (for culling).
    glm::vec3 bounds_centre{0.0f};
    float bounds_radius = 0.0f;

  private:
    // Nodes ordered so that every parent comes before its children.
    std::vector<int> order_;
};

} // namespace th
