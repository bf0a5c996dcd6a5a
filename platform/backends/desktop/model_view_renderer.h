#pragma once
// The pictures of the UI's model views (`ModelView`): each view shown on the screen this frame
// gets a picture of its own at the size it is drawn (at most `max_side` pixels a side), in which
// its model, framed by the bounds of the meshes it shows, swings (or turns) slowly in a light from
// the front.
// Only views that are shown are drawn; the picture of a view no longer shown is freed, and its
// turn starts again when it is shown again. Until its model is read a view has no picture.
#include "platform/backends/desktop/gl_api.h"
#include "platform/backends/desktop/gltf_model.h"
#include "platform/core/handle.h"
#include "platform/ui/ui_layout.h"

#include <glm/glm.hpp>

#include <unordered_map>
#include <vector>

namespace th {

class ModelLibrary;
class ModelView;
class WorldRenderer;
struct WorldCamera;
struct WorldModel;

class ModelViewRenderer {
  public:
    /// The largest picture side, in pixels.
    static constexpr int max_side = 512;

    ModelViewRenderer(const GlApi& gl, WorldRenderer& world, ModelLibrary& models);
    ~ModelViewRenderer();
    ModelViewRenderer(const ModelViewRenderer&) = delete;
    ModelViewRenderer& operator=(const ModelViewRenderer&) = delete;

    /// Draws the picture of every model view among `nodes` at real time `now` (seconds); the
    /// window's framebuffer is bound again afterwards, its viewport `screen`.
    void draw(const std::vector<UiNode>& nodes, double now, glm::ivec2 screen);
    /// The picture drawn for `o` this frame (rows from the bottom), or 0.
    GLuint texture(const SceneObject& o) const;
    /// How many pictures were drawn in the last `draw`.
    int drawn() const { return drawn_; }
    /// How many pictures are held (shown views with a picture).
    size_t held() const { return targets_.size(); }

    /// The model of `view` placed and the camera that frames it for a picture of `aspect` (width
    /// over height), turned for `seconds` since it was shown; false when the model shows nothing.
    static bool frame(const GltfModel& model, const ModelView& view, float seconds, float aspect,
                      WorldModel& out, WorldCamera& camera);

  private:
    struct Target {
        ObjectHandle owner;
        GLuint framebuffer = 0;
        GLuint colour = 0;
        GLuint depth = 0;
        glm::ivec2 size{0};
        double shown_at = 0.0;
        bool seen = false;
        bool drawn = false;
    };
    void resize(Target& t, glm::ivec2 size);
    void release(Target& t);

    const GlApi& gl_;
    WorldRenderer& world_;
    ModelLibrary& models_;
    std::unordered_map<const SceneObject*, Target> targets_;
    std::vector<WorldModel> batch_;
    int drawn_ = 0;
};

} // namespace th
