#pragma once
// Draws the laid-out UI (`UiLayout`) over the world, in its order, in screen pixels:
// - images: their sprite (or a plain rectangle of their colour) tinted by the colour, cut by the
//   fill method and amount, kept in proportion when asked; an image on a button takes the
//   button's state: lighter while a pointer is over it (or the desktop's cursor, which with touch
//   from the mouse is no pointer until it is pressed), darker while held, faded when it is not
//   interactable; a plain button background (or a face covering its button) is drawn as a
//   raised plate with rounded corners that sinks while held, and a `framed` image as a framed
//   panel;
// - raw images: their picture's `uv_rect`, tinted;
// - icons (`UiIcon`): their SVG rasterised at the very size they are drawn, tinted, taking the
//   button's state like its image;
// - text labels: through the text cache at the label's size on the screen, aligned in the
//   rectangle, wrapped at its width, with a soft shadow under light text;
// - sliders and toggles that have no graphics of their own: a default track and handle, a
//   default box and check;
// an object turned on its z axis is drawn turned about its pivot. The way the player plays
// (`UiLook::device`) decides what a `DeviceLook` shows: touch-only controls are left out unless
// by touch, and labels say the device's own text. An image with a `Reticle` is drawn as a thin
// crosshair, red while `UiLook::aim_on_enemy`. A modal panel's full-screen backdrop dims what is
// under it, but one shown over another panel's backdrop is drawn opaque, so two panels' texts
// never show through each other. A label too tall for its rectangle is drawn smaller to fit.
// An element is drawn as opaque as its playing clips make it (`UiNode::opacity`). A model view
// shows its picture (`UiLook::model_views`) in place of its icon, which stands in until then.
#include "platform/backends/desktop/gl_program.h"
#include "platform/backends/desktop/svg_icons.h"
#include "platform/backends/desktop/text_cache.h"
#include "platform/backends/desktop/world_scene.h"
#include "platform/input/input_device.h"
#include "platform/ui/ui_layout.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace th {

class GlApi;
class CombatOverlay;
class ModelViewRenderer;
class Picture;

/// What the UI's look depends on besides the scene.
struct UiLook {
    /// The object under the mouse's cursor (null when there is none or the cursor is hidden).
    const SceneObject* cursor = nullptr;
    /// How the player plays.
    InputDevice device = InputDevice::touch;
    /// The view's centre rests on a living enemy soldier.
    bool aim_on_enemy = false;
    /// Texts in the world (signs), drawn under the UI.
    const std::vector<WorldText>* world_texts = nullptr;
    /// What the fight shows, drawn under the HUD (may be null).
    const CombatOverlay* combat = nullptr;
    /// The pictures of the model views drawn this frame (may be null: none are drawn).
    const ModelViewRenderer* model_views = nullptr;
};

class UiRenderer {
  public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Builds the shader, the buffers and the text cache; false, with `error`, when they fail.
    bool init(const GlApi& gl, const std::string& font_path, std::string& error);
    /// Draws `nodes` on a screen of `size` pixels, as `look` says.
    void draw(const std::vector<UiNode>& nodes, glm::ivec2 size, const UiLook& look = {});
    /// False for an object that is not drawn for `device`: it or a parent is touch-only and the
    /// player does not play by touch, or it is for keys and pads and the player plays by touch.
    static bool drawn_for(const SceneObject& o, InputDevice device);
    /// True when an opaque plain panel among `nodes` covers the whole screen of `screen` pixels
    /// for `device`: nothing of the world under it would be seen.
    static bool hides_world(const std::vector<UiNode>& nodes, glm::vec2 screen, InputDevice device);
    TextCache& text() { return text_; }

    /// A rectangle drawn over everything else: a colour, optionally a picture, optionally a
    /// line of text centred in it.
    struct OverlayItem {
        ScreenRect rect;
        glm::vec4 colour{1.0f};
        std::shared_ptr<const Picture> picture;
        std::string text;
        int text_pixels = 0;
        glm::vec4 text_colour{1.0f};
        float radius = 0.0f;
    };
    /// Draws `items` in order on a screen of `size` pixels, after `draw`.
    void draw_overlay(const std::vector<OverlayItem>& items, glm::ivec2 size);

  private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 colour;
        /// Position relative to the rectangle's centre and the rectangle's half size, in pixels.
        glm::vec4 shape;
        float radius;
    };
    struct Batch {
        GLuint texture;
        GLsizei first;
        GLsizei count;
    };
    struct Quad {
        ScreenRect rect;
        /// Texture rectangle: left, top, right, bottom (fractions, from the top).
        glm::vec4 uv{0, 0, 1, 1};
        glm::vec4 colour{1.0f};
        float radius = 0.0f;
        /// With `gradient`, the colour runs from `colour` at the top to `bottom` at the bottom.
        bool gradient = false;
        glm::vec4 bottom{1.0f};
        /// Turn (radians, counter-clockwise) about `pivot`.
        float angle = 0.0f;
        glm::vec2 pivot{0.0f};
    };

    void draw_node(const UiNode& node, const UiLook& look);
    /// `r` covers the whole screen.
    bool covers_screen(const ScreenRect& r) const;
    void add_combat(const CombatOverlay& combat);
    void add_reticle(const Quad& base, const class Reticle& reticle, float scale, glm::vec4 colour);
    /// Adds the triangles of `fan` (points in the quad's unit square).
    void add_fan(GLuint texture, const Quad& q, const std::vector<glm::vec2>& fan);
    void add_quad(GLuint texture, const Quad& q);
    /// A button's face as a raised plate: a shadow under it, a rim lit from above, a body shaded
    /// top to bottom; pressed, it sinks and its shading turns over.
    void add_raised(Quad q, bool held, float scale);
    /// A framed panel: a drop shadow, a lit frame, a dark inner line and a shaded body.
    void add_framed(Quad q, float scale);
    /// A cached text drawn centred on `centre`, on whole pixels.
    void add_centred_text(const TextCache::Entry& text, glm::vec2 centre, glm::vec4 colour);
    GLuint texture_of(const std::shared_ptr<const Picture>& picture);
    void flush(glm::ivec2 size);

    const GlApi* gl_ = nullptr;
    GlProgram flat_;
    GlProgram textured_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint white_ = 0;
    TextCache text_;
    SvgIcons icons_;
    std::vector<Vertex> vertices_;
    glm::vec2 screen_{0.0f};
    bool backdrop_seen_ = false;
    /// The opacity of the node being drawn (its clips'), applied to everything it draws.
    float opacity_ = 1.0f;
    std::vector<Batch> batches_;
    struct Uploaded {
        std::weak_ptr<const Picture> picture;
        GLuint texture = 0;
    };
    std::unordered_map<const Picture*, Uploaded> pictures_;
};

} // namespace th
