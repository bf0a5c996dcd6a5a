#pragma once
// Draws the 3-D world of a `WorldScene` in the scene's light: a sky with a sun and soft clouds,
// the shapes lit by the sun and the sky with distance fog, shadows and flashes, and last the weapon in hand with a
// near clip of its own so it never cuts into walls. Without a camera it draws only the sky.
#include "platform/backends/desktop/gl_mesh.h"
#include "platform/backends/desktop/gl_program.h"
#include "platform/backends/desktop/world_scene.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace th {

class GlApi;

class WorldRenderer {
  public:

    /// Builds the shaders and meshes in the current context; false, with `error`, when they fail.
    bool init(const GlApi& gl, std::string& error);
    /// Draws `scene` over the whole viewport of `size` pixels.
    void draw(const WorldScene& scene, glm::ivec2 size);

  private:
    void draw_sky(const WorldCamera& camera, float aspect, const Lighting& light);
    void draw_shapes(const std::vector<WorldShape>& shapes, const glm::mat4& view_projection,
                     const glm::vec3& eye, const glm::vec3& light_direction, float fog_density,
                     const Lighting& light);
    void draw_glows(const std::vector<WorldGlow>& glows, const glm::mat4& view_projection);

    const GlApi* gl_ = nullptr;
    static constexpr int variants = 5;
    GlProgram shaded_[variants];
    GlProgram glow_;
    GlProgram sky_;
    GlMesh cube_;
    GlMesh sphere_;
    GlMesh small_sphere_;
    GlMesh cylinder_;
    GlMesh square_;
    GlMesh sky_grid_;
    std::vector<uint32_t> order_;
    std::vector<float> distances_;
};

} // namespace th
