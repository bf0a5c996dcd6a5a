#pragma once
// Draws the 3-D world of a `WorldScene` in the scene's light: a sky with a sun and soft clouds,
// the shapes and models lit by the sun (with its shadow map) and the sky with distance fog, marks
// on surfaces, particles and flashes, and over all of them the weapon in hand with a near clip of
// its own so it never cuts into walls (drawn first, in the front of the depth range, so what it
// covers of the world is never shaded). Without a camera it draws only the sky. How much it draws
// (shadows and their softness, the share of particles, the resolution the world is drawn at)
// follows its `Quality`.
#include "platform/app/graphics_settings.h"
#include "platform/backends/desktop/gl_mesh.h"
#include "platform/backends/desktop/gl_model.h"
#include "platform/backends/desktop/gl_program.h"
#include "platform/backends/desktop/world_scene.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace th {

class GlApi;

class WorldRenderer {
  public:
    struct Quality {
        /// Side of the sun's shadow map in texels (0: no shadow map, soft round shadows instead).
        int shadow_size = 1024;
        /// Lookups a shadowed pixel takes (1 or 4: softer edges).
        int shadow_taps = 4;
        /// The share of the window's pixels the world is drawn at, per side (then stretched).
        float resolution_scale = 1.0f;
        /// The share of effect particles drawn (0 to 1).
        float particles = 1.0f;
        /// Surfaces with a normal map show their relief (mortar, seams, cobbles).
        bool relief = true;

        /// What each of the player's graphics choices draws.
        static Quality of(GraphicsQuality q);
        /// What a backdrop behind the menus draws for the choice that draws `q`: the resolution
        /// and particles of "low", and the sun's shadow map (if any) of "medium".
        static Quality behind_menus(const Quality& q);
    };

    ~WorldRenderer();
    /// Builds the shaders and meshes in the current context; false, with `error`, when they fail.
    bool init(const GlApi& gl, std::string& error);
    /// Draws `scene` over the whole viewport of `size` pixels.
    void draw(const WorldScene& scene, glm::ivec2 size);
    /// Draws `models` alone as `camera` sees them in the sun of `light` (no shadows, sky or haze)
    /// into framebuffer `target` of `size` pixels, cleared to transparent first: a model shown on
    /// a card.
    void draw_view(const std::vector<WorldModel>& models, const WorldCamera& camera,
                   const Lighting& light, GLuint target, glm::ivec2 size);
    /// How much to draw from the next frame on.
    void set_quality(const Quality& q) { quality_ = q; }
    const Quality& quality() const { return quality_; }

  private:
    struct Frame {
        glm::mat4 view_projection{1.0f};
        glm::vec3 eye{0.0f};
        glm::vec3 sun{0.0f, 1.0f, 0.0f};
        float fog = 0.0f;
        /// Which shading of the sun's shadow this frame: 0 none, 1 one lookup, 2 four.
        int shadows = 0;
    };
    void draw_sky(const WorldCamera& camera, float aspect, const Lighting& light);
    void set_light(GlProgram& p, const Frame& f, const Lighting& light);
    void draw_shapes(const std::vector<WorldShape>& shapes, const Frame& f, const Lighting& light);
    void draw_models(const std::vector<WorldModel>& models, const Frame& f, const Lighting& light);
    void draw_glows(const std::vector<WorldGlow>& glows, const glm::mat4& view_projection);
    void draw_sprites(const std::vector<WorldSprite>& sprites, const Frame& f,
                      const Lighting& light);
    /// Renders what casts a shadow into the sun's map; false when there is no map this frame.
    bool draw_shadow_map(const WorldScene& scene);
    void ensure_shadow_map(int size);
    void ensure_scene_target(glm::ivec2 size);
    const GlModel& gpu(const GltfModel& model);
    /// The program of a kind of surface (`variant_of`) shaded with `shadows` (as `Frame`).
    GlProgram& surface_program(int shadows, int variant);
    /// The program of a model's part, skinned or placed whole, lit with `shadows` (its light bent
    /// by its normal map with `relief`) or unlit.
    GlProgram& model_program(int shadows, bool skinned, bool unlit, bool relief);

    const GlApi* gl_ = nullptr;
    Quality quality_;
    static constexpr int shadow_modes = 3;
    // Built the first time something is drawn with them, so a start compiles only what it shows.
    GlProgram shaded_[shadow_modes * ShaderSource::surface_variants];
    GlProgram glow_;
    GlProgram sky_;
    GlProgram model_[shadow_modes * 4 + 2];
    GlProgram shadow_[2];
    GlProgram particles_;
    GlMesh cube_;
    GlMesh sphere_;
    GlMesh small_sphere_;
    GlMesh cylinder_;
    GlMesh square_;
    GlMesh sky_grid_;
    GLuint white_ = 0;
    GLuint particle_vao_ = 0;
    GLuint particle_vbo_ = 0;
    std::vector<float> particle_vertices_;
    // The sun's shadow map.
    GLuint shadow_fbo_ = 0;
    GLuint shadow_texture_ = 0;
    int shadow_texture_size_ = 0;
    glm::mat4 shadow_matrix_{1.0f};
    uint32_t shadow_frame_ = 0;
    // The world drawn below the window's resolution, then stretched onto it.
    GLuint scene_fbo_ = 0;
    GLuint scene_colour_ = 0;
    GLuint scene_depth_ = 0;
    glm::ivec2 scene_size_{0};
    std::unordered_map<const GltfModel*, std::unique_ptr<GlModel>> gpu_models_;
    std::vector<uint32_t> order_;
    std::vector<float> distances_;
};

} // namespace th
