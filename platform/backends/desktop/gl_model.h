#pragma once
// A model in GPU memory: each primitive's vertices (position, normal, texture place, joints and
// weights) and indices, and each material's picture as a mipmapped texture.
#include "platform/backends/desktop/gl_api.h"
#include "platform/backends/desktop/gltf_model.h"

#include <vector>

namespace th {

class GlModel {
  public:
    /// Attribute slots of a model's vertices.
    static constexpr GLuint position_slot = 0, normal_slot = 1, uv_slot = 2, joints_slot = 3,
                            weights_slot = 4;

    GlModel() = default;
    ~GlModel();
    GlModel(const GlModel&) = delete;
    GlModel& operator=(const GlModel&) = delete;

    /// Uploads `model`.
    void upload(const GlApi& gl, const GltfModel& model);

    struct Part {
        GLuint vao = 0;
        GLuint buffers[2] = {0, 0};
        GLsizei count = 0;
        /// The texture of its material, or 0.
        GLuint texture = 0;
        /// Its material's normal map, or 0.
        GLuint normal_texture = 0;
        glm::vec4 colour{1.0f};
        float metallic = 0.0f;
        float roughness = 0.8f;
        int node = -1;
        bool skinned = false;
    };
    const std::vector<Part>& parts() const { return parts_; }
    /// Draws part `p` with the program in use (its texture bound by the caller).
    void draw(const Part& p) const;

  private:
    const GlApi* gl_ = nullptr;
    std::vector<Part> parts_;
    std::vector<GLuint> textures_;
};

} // namespace th
