/*
 * Turns the interface into one list of coloured triangles and draws it over the frame. `draw`
 * walks the nodes in the order given; their components become quads or fans, `add_fan` makes
 * vertices of these and groups neighbours that share a texture into batches, and `flush` uploads
 * the lot and draws batch by batch. Depth testing is off, so list order alone decides what lies on
 * top. `screen_`, `opacity_` and `backdrop_seen_` are state the helpers read, set before they run.
 * `draw` also ages the text, icon and picture caches at its end, whereas `draw_overlay` shares the
 * vertex lists but leaves the ageing alone.
 */
#include "platform/backends/desktop/ui_renderer.h"

#include "platform/app/game_data.h"
#include "platform/backends/desktop/combat_overlay.h"
#include "platform/backends/desktop/gl_api.h"
#include "platform/backends/desktop/image_fill.h"
#include "platform/backends/desktop/model_view_renderer.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/device_look.h"
#include "platform/ui/image.h"
#include "platform/ui/model_view.h"
#include "platform/ui/picture.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/reticle.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_direction.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_icon.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace th {

namespace {

// `init` ties these locations to the shaders' attribute names and to the fields of `Vertex`, so
// the three have to change together.
constexpr GLuint slot_position = 0, slot_uv = 1, slot_colour = 2, slot_shape = 3, slot_radius = 4;

/// The tint a button gives its own image in each state.
glm::vec4 button_tint(const Button& b, bool under_cursor, const glm::vec4& colour) {
    // Tested first, so a disabled button looks grey even while held or under the cursor. White
    // comes out as 0.8 grey at 0.55 of its alpha.
    if (!b.interactable) {
        // Greyed out: most of its colour gone, faded.
        const float grey = glm::dot(glm::vec3(colour), glm::vec3(0.3f, 0.59f, 0.11f));
        return {glm::mix(glm::vec3(colour), glm::vec3(grey), 0.7f) * 0.8f, colour.a * 0.55f};
    }
    if (b.held()) return {glm::vec3(colour) * 0.72f, colour.a};
    if (b.hovered() || under_cursor)
        return {glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.18f), colour.a};
    return colour;
}

/// The button whose face `o` is: its own, or its parent's when `o` covers it exactly (a face
/// the button shows in one of its states).
const Button* face_of(const SceneObject& o) {
    if (const Button* b = o.get<Button>()) return b;
    const UiRect* r = o.get<UiRect>();
    if (r && r->fills_parent() && o.parent()) return o.parent()->get<Button>();
    return nullptr;
}

/// `c` lightened toward white by `by` (darkened toward black when negative), its alpha kept.
glm::vec4 shade(const glm::vec4& c, float by) {
    // A channel of 0.5 becomes 0.69 for `by` 0.38 and 0.275 for -0.45.
    const glm::vec3 to = by >= 0.0f ? glm::vec3(1.0f) : glm::vec3(0.0f);
    return {glm::mix(glm::vec3(c), to, std::abs(by)), c.a};
}

/// `r` shrunk by `by` pixels on every side.
ScreenRect inset(const ScreenRect& r, float by) {
    // A rectangle too small for the inset collapses to zero size instead of turning inside out: 4
    // pixels wide, shrunk by 3, runs from 3 to 3.
    return {r.min + by, glm::max(r.min + by, r.max - by)};
}

// The object's own turn about z, in radians; its parents' turns are not added.
float angle_of(const SceneObject& o) {
    return glm::radians(Transform::to_euler(o.transform().rotation()).z);
}

// The largest rectangle of width-to-height ratio `aspect` centred in `r`. A 200 by 100 rectangle
// at aspect 1 gives the middle 100 by 100. An empty rectangle or a ratio of zero or less returns
// `r` unchanged.
ScreenRect fitted(const ScreenRect& r, float aspect) {
    const glm::vec2 size = r.size();
    if (size.x <= 0.0f || size.y <= 0.0f || aspect <= 0.0f) return r;
    glm::vec2 want = size;
    if (size.x / size.y > aspect)
        want.x = size.y * aspect;
    else
        want.y = size.x / aspect;
    const glm::vec2 c = r.centre();
    return {c - want * 0.5f, c + want * 0.5f};
}

} // namespace

UiRenderer::~UiRenderer() {
    // Without `init` there is nothing to free. The text and icon caches delete their own textures,
    // so the GL context has to outlive them too.
    if (!gl_) return;
    for (auto& [key, up] : pictures_)
        gl_->DeleteTextures(1, &up.texture);
    if (white_) gl_->DeleteTextures(1, &white_);
    if (vbo_) gl_->DeleteBuffers(1, &vbo_);
    if (vao_) gl_->DeleteVertexArrays(1, &vao_);
}

bool UiRenderer::init(const GlApi& gl, const std::string& font_path, std::string& error) {
    gl_ = &gl;
    const std::initializer_list<std::pair<GLuint, const char*>> slots = {
        {slot_position, "a_position"},
        {slot_uv, "a_uv"},
        {slot_colour, "a_colour"},
        {slot_shape, "a_shape"},
        {slot_radius, "a_radius"}};
    // Both programs take the same attribute locations, so one vertex array serves either.
    if (!flat_.build(gl, ShaderSource::named("ui"), "", slots, error) ||
        !textured_.build(gl, ShaderSource::named("ui pictures"), "", slots, error))
        return false;
    if (!text_.init(gl, font_path, error)) return false;
    icons_.init(gl, game_data_dir() / "icons");
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vbo_);
    // The buffer has to be bound before the attributes are described, because the vertex array
    // records the buffer bound at that moment.
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    const auto attribute = [&](GLuint slot, GLint n, size_t offset) {
        gl.EnableVertexAttribArray(slot);
        gl.VertexAttribPointer(slot, n, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offset));
    };
    attribute(slot_position, 2, offsetof(Vertex, position));
    attribute(slot_uv, 2, offsetof(Vertex, uv));
    attribute(slot_colour, 4, offsetof(Vertex, colour));
    attribute(slot_shape, 4, offsetof(Vertex, shape));
    attribute(slot_radius, 1, offsetof(Vertex, radius));
    gl.BindVertexArray(0);

    // A single white pixel. Its texture name also marks batches without a picture, which `flush`
    // draws with the flat program.
    const uint32_t white = 0xFFFFFFFFu;
    gl.GenTextures(1, &white_);
    gl.BindTexture(GL_TEXTURE_2D, white_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

GLuint UiRenderer::texture_of(const std::shared_ptr<const Picture>& picture) {
    if (!picture) return white_;
    auto it = pictures_.find(picture.get());
    // The same address may hold a newer picture once the old one is gone.
    if (it != pictures_.end() && it->second.picture.lock() == picture) return it->second.texture;
    const GlApi& gl = *gl_;
    GLuint t = 0;
    // An entry left by a dead picture at this address gives up its texture name for reuse;
    // TexImage2D replaces the old contents, size included.
    if (it != pictures_.end()) {
        t = it->second.texture;
    } else {
        gl.GenTextures(1, &t);
    }
    gl.BindTexture(GL_TEXTURE_2D, t);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width(), picture->height(), 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, picture->pixels().data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The entry does not keep the picture alive; once the picture is gone, `draw` finds it expired
    // and deletes the texture.
    pictures_[picture.get()] = Uploaded{picture, t};
    return t;
}

// Points of `fan` are fractions of the rectangle, (0, 0) at the lower left and (1, 1) at the upper
// right. The first point is the hub that all the triangles share, so n points give n - 2
// triangles.
void UiRenderer::add_fan(GLuint texture, const Quad& q, const std::vector<glm::vec2>& fan) {
    // Fewer than three points enclose nothing, which also covers an empty fill; fully clear shapes
    // are dropped before they cost a batch.
    if (fan.size() < 3 || q.colour.a * opacity_ <= 0.0f) return;
    const glm::vec2 size = q.rect.size();
    const glm::vec2 half = size * 0.5f;
    const glm::vec2 centre = q.rect.centre();
    const float c = std::cos(q.angle), s = std::sin(q.angle);
    const auto vertex = [&](glm::vec2 unit) {
        Vertex v;
        const glm::vec2 p = q.rect.min + unit * size;
        const glm::vec2 from_pivot = p - q.pivot;
        // Turns the point about the pivot, anticlockwise for a positive angle as y grows upward:
        // at a quarter turn, 10 to the right of the pivot becomes 10 above it.
        v.position = q.angle == 0.0f ? p
                                     : q.pivot + glm::vec2(c * from_pivot.x - s * from_pivot.y,
                                                           s * from_pivot.x + c * from_pivot.y);
        // `uv` holds left, top, right and bottom. Texture rows count downward while `unit.y`
        // counts upward, so the top edge takes `uv.y` and the bottom edge `uv.w`.
        v.uv = {q.uv.x + (q.uv.z - q.uv.x) * unit.x, q.uv.w + (q.uv.y - q.uv.w) * unit.y};
        const glm::vec4 colour = q.gradient ? glm::mix(q.bottom, q.colour, unit.y) : q.colour;
        v.colour = {glm::vec3(colour), colour.a * opacity_};
        // Taken from the point before it is turned, so the offset from the centre and the half
        // size stay in the rectangle's own axes at any angle.
        v.shape = {p - centre, half};
        v.radius = q.radius;
        return v;
    };
    // Only the last batch may grow. Joining an earlier one with the same texture would paint this
    // shape beneath whatever came between.
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, static_cast<GLsizei>(vertices_.size()), 0});
    const Vertex hub = vertex(fan[0]);
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        vertices_.push_back(hub);
        vertices_.push_back(vertex(fan[i]));
        vertices_.push_back(vertex(fan[i + 1]));
    }
    // Counted back from the end of the list, so it is right for a new batch and a continued one
    // alike.
    batches_.back().count = static_cast<GLsizei>(vertices_.size()) - batches_.back().first;
}

void UiRenderer::add_quad(GLuint texture, const Quad& q) {
    add_fan(texture, q, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

// Three full plates from back to front: shadow, rim and body, each leaving a border of the one
// before in view. `held` lowers the plate and turns its shading over.
void UiRenderer::add_raised(Quad q, bool held, float scale) {
    // One step of relief: 2 pixels at scale 1, 3 at scale 1.5, and never under 1.
    const float px = std::max(1.0f, std::round(2.0f * scale));
    const float a = q.colour.a;
    Quad shadow = q;
    // y grows upward, so subtracting moves down. At scale 1 the raised shadow reaches 4 pixels
    // below the plate and its top sits 2 lower; held, it is just 1 pixel lower.
    shadow.rect = {q.rect.min - glm::vec2(0.0f, held ? px * 0.5f : px * 2.0f),
                   q.rect.max - glm::vec2(0.0f, held ? px * 0.5f : px)};
    shadow.colour = {0.0f, 0.0f, 0.0f, a * 0.4f};
    add_quad(white_, shadow);
    // The icon and caption code in `draw_node` sinks by the same amount; if this step changes,
    // those have to follow or they slide on the plate.
    if (held) q.rect = {q.rect.min - glm::vec2(0.0f, px), q.rect.max - glm::vec2(0.0f, px)};
    Quad rim = q;
    rim.gradient = true;
    // Raised, the top is light and the bottom dark; held, the two are reversed so the plate seems
    // pressed in.
    rim.colour = shade(q.colour, held ? -0.3f : 0.38f);
    rim.bottom = shade(q.colour, held ? 0.1f : -0.45f);
    add_quad(white_, rim);
    Quad body = q;
    body.rect = inset(q.rect, px * 0.75f);
    // The radius shrinks by as much as the rectangle, which keeps the rim equally wide round the
    // corners.
    body.radius = std::max(0.0f, q.radius - px * 0.75f);
    body.gradient = true;
    body.colour = shade(q.colour, held ? -0.22f : 0.12f);
    body.bottom = shade(q.colour, held ? 0.04f : -0.2f);
    add_quad(white_, body);
}

void UiRenderer::add_framed(Quad q, float scale) {
    const float px = std::max(1.0f, std::round(1.5f * scale));
    const float a = q.colour.a;
    // Rounding grows with the scale but is held to a quarter of the shorter side: at scale 1 a
    // panel 20 pixels high gets 5, not 8.
    q.radius = std::min(8.0f * scale, 0.25f * std::min(q.rect.size().x, q.rect.size().y));
    Quad shadow = q;
    // Shifted right by one step, with the top one step lower and the bottom four, so the shadow
    // shows mostly below.
    shadow.rect = {q.rect.min + glm::vec2(px, -px * 4.0f), q.rect.max + glm::vec2(px, -px)};
    shadow.colour = {0.0f, 0.0f, 0.0f, a * 0.35f};
    add_quad(white_, shadow);
    Quad frame = q;
    frame.gradient = true;
    // The border keeps an alpha of at least 0.9 even when the panel is faint. A fading panel still
    // fades as a whole, because `add_fan` multiplies by `opacity_` afterwards.
    frame.colour = {glm::vec3(shade(q.colour, 0.3f)), std::max(a, 0.9f)};
    frame.bottom = {glm::vec3(shade(q.colour, -0.35f)), std::max(a, 0.9f)};
    add_quad(white_, frame);
    Quad line = q;
    line.rect = inset(q.rect, px);
    line.radius = std::max(0.0f, q.radius - px);
    line.colour = {glm::vec3(shade(q.colour, -0.55f)), std::max(a, 0.9f)};
    add_quad(white_, line);
    Quad body = line;
    body.rect = inset(q.rect, px * 2.0f);
    body.radius = std::max(0.0f, q.radius - px * 2.0f);
    body.gradient = true;
    body.colour = shade(q.colour, 0.09f);
    body.bottom = shade(q.colour, -0.22f);
    add_quad(white_, body);
    // The edge light: a thin bright line along the inside of the top edge.
    Quad light = body;
    // Starts and ends a corner radius in from the sides, so this square-ended strip does not stick
    // out past the rounded corners.
    light.rect = {{body.rect.min.x + body.radius, body.rect.max.y - px},
                  {body.rect.max.x - body.radius, body.rect.max.y}};
    light.radius = 0.0f;
    light.gradient = false;
    light.colour = {1.0f, 0.96f, 0.85f, 0.16f * a};
    add_quad(white_, light);
}

// One ancestor meant for the other kind of device is enough to hide the object. Every device but
// touch counts as keys and pad.
bool UiRenderer::drawn_for(const SceneObject& o, InputDevice device) {
    const bool touch = device == InputDevice::touch;
    for (const SceneObject* p = &o; p; p = p->parent())
        if (const DeviceLook* d = p->get<DeviceLook>();
            d && (touch ? d->keys_and_pad_only : d->touch_only))
            return false;
    return true;
}

void UiRenderer::add_combat(const CombatOverlay& combat) {
    if (combat.scope_radius > 0.0f) {
        // Black all round the scope's circle: the bands either side of its square, then each
        // corner of the square outside the circle as a fan from the corner.
        const glm::vec2 c = combat.scope_centre;
        const float r = combat.scope_radius;
        Quad q;
        q.colour = {0.0f, 0.0f, 0.0f, 1.0f};
        // The side bands take the full height, and the two after them fill just the gap above and
        // below the square. On a 1920 by 1080 screen with the circle centred and a radius of 500,
        // the left band is 460 wide and the lower one 40 high.
        q.rect = {{0.0f, 0.0f}, {c.x - r, screen_.y}};
        add_quad(white_, q);
        q.rect = {{c.x + r, 0.0f}, screen_};
        add_quad(white_, q);
        q.rect = {{c.x - r, 0.0f}, {c.x + r, c.y - r}};
        add_quad(white_, q);
        q.rect = {{c.x - r, c.y + r}, {c.x + r, screen_.y}};
        add_quad(white_, q);
        q.rect = {c - r, c + r};
        constexpr int steps = 16;
        for (int corner = 0; corner < 4; ++corner) {
            // Corners 0 to 3 are upper right, upper left, lower left and lower right.
            const glm::vec2 sign(corner == 0 || corner == 3 ? 1.0f : -1.0f,
                                 corner < 2 ? 1.0f : -1.0f);
            std::vector<glm::vec2> fan{glm::vec2(0.5f) + sign * 0.5f};
            for (int k = 0; k <= steps; ++k) {
                const float a = 1.5707963f * static_cast<float>(k) / steps;
                // A quarter circle of radius one half in fractions of the square, which is `r`
                // pixels. With the square's corner as hub, the 17 arc points make 16 triangles
                // that cover just the part outside the circle.
                fan.push_back(glm::vec2(0.5f) + sign * 0.5f * glm::vec2(std::cos(a), std::sin(a)));
            }
            add_fan(white_, q, fan);
        }
    }
    for (const OverlayQuad& m : combat.quads) {
        Quad q;
        q.rect = {m.min, m.max};
        q.colour = m.colour;
        q.angle = m.angle;
        q.pivot = q.rect.centre();
        add_quad(white_, q);
    }
    for (const OverlayText& t : combat.texts) {
        const TextCache::Entry* e = text_.get(t.text, t.pixels, 0, TextCache::LineAlign::centre);
        if (!e) continue;
        add_centred_text(*e, t.at + glm::vec2(1.0f, -1.0f),
                         {0.0f, 0.0f, 0.0f, t.colour.a * 0.6f}); // its shadow
        add_centred_text(*e, t.at, t.colour);
    }
}

void UiRenderer::add_centred_text(const TextCache::Entry& text, glm::vec2 centre,
                                  glm::vec4 colour) {
    const glm::vec2 size(text.size);
    // Whole pixels line the texture up with the screen one to one; at a fraction, linear filtering
    // would blur the letters.
    const glm::vec2 at = glm::round(centre - size * 0.5f);
    Quad q;
    q.rect = {at, at + size};
    q.colour = colour;
    add_quad(text.texture, q);
}

void UiRenderer::add_reticle(const Quad& base, const Reticle& reticle, float scale,
                             glm::vec4 colour) {
    const glm::vec2 c = base.rect.centre();
    const float gap = reticle.gap * scale, len = reticle.length * scale;
    // Lines are at least one pixel thick, however small the scale.
    const float half = std::max(1.0f, reticle.thickness * scale) * 0.5f;
    // A dark edge under each line keeps it seen over a bright sky as over a dark wall.
    for (int pass = 0; pass < 2; ++pass) {
        const float grow = pass == 0 ? 1.0f : 0.0f;
        Quad q = base;
        q.colour = pass == 0 ? glm::vec4(0, 0, 0, colour.a * 0.45f) : colour;
        // The dark copy reaches one pixel further on every side: for a gap of 6 and a length of 10
        // the line runs from 6 to 16 and its edge from 5 to 17. All four edges go in before any
        // line, so no edge covers a line.
        const float h = half + grow, g = gap - grow, l = len + 2.0f * grow;
        for (const ScreenRect& r : {ScreenRect{{c.x + g, c.y - h}, {c.x + g + l, c.y + h}},
                                    ScreenRect{{c.x - g - l, c.y - h}, {c.x - g, c.y + h}},
                                    ScreenRect{{c.x - h, c.y + g}, {c.x + h, c.y + g + l}},
                                    ScreenRect{{c.x - h, c.y - g - l}, {c.x + h, c.y - g}}}) {
            q.rect = {glm::round(r.min), glm::round(r.max)};
            add_quad(white_, q);
        }
    }
}

// Looks for a single node that hides the world by itself; several that cover the screen between
// them do not count. It takes the screen size as an argument, so it does not depend on `draw`
// having set `screen_`.
bool UiRenderer::hides_world(const std::vector<UiNode>& nodes, glm::vec2 screen,
                             InputDevice device) {
    for (const UiNode& node : nodes) {
        const SceneObject& o = *node.object;
        // A faded node lets the world through, and a turned one may leave corners bare.
        if (node.opacity < 1.0f || angle_of(o) != 0.0f) continue;
        const ScreenRect r = node.frame.screen_rect();
        if (!glm::all(glm::lessThanEqual(r.min, glm::vec2(0.0f))) ||
            !glm::all(glm::greaterThanEqual(r.max, screen)))
            continue;
        bool opaque = false;
        // A sprite may have clear pixels, a partial fill leaves part of the rectangle empty, a
        // button is tinted by its state, and a reticle draws four lines instead of the image.
        if (const Image* image = o.get<Image>())
            opaque = image->draws() && image->colour.a >= 1.0f && image->sprite.empty() &&
                     image->fill_method == FillMethod::none && !o.get<Button>() &&
                     !o.get<Reticle>();
        else if (const RawImage* raw = o.get<RawImage>())
            opaque = raw->enabled && !raw->texture && raw->colour.a >= 1.0f;
        if (opaque && drawn_for(o, device)) return true;
    }
    return false;
}

bool UiRenderer::covers_screen(const ScreenRect& r) const {
    // An edge may fall up to one pixel short: on a screen 1920 wide, 1 to 1919 still counts.
    // `hides_world` grants no such slack.
    return glm::all(glm::lessThanEqual(r.min, glm::vec2(1.0f))) &&
           glm::all(glm::greaterThanEqual(r.max, screen_ - 1.0f));
}

// Draws the node's components in their own order, so a later one lies over an earlier one. If
// there was no image, raw image or label among them, a slider or toggle may get a default look at
// the end.
void UiRenderer::draw_node(const UiNode& node, const UiLook& look) {
    const SceneObject* cursor = look.cursor;
    SceneObject& o = *node.object;
    const ScreenRect rect = node.frame.screen_rect();
    const float scale = std::abs(node.frame.scale.y);
    Quad base;
    base.rect = rect;
    base.angle = angle_of(o);
    base.pivot = rect.centre();
    const Button* button = o.get<Button>();
    const MirrorInRtl* mirror = TextDirection::right_to_left() ? o.get<MirrorInRtl>() : nullptr;
    bool drew_graphic = false;
    for (const auto& c : o.components()) {
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            // Set before the test of whether the image draws: a hidden image still counts as the
            // control's own look and keeps the default one away.
            drew_graphic = true;
            if (!image->draws()) continue;
            if (const Reticle* reticle = o.get<Reticle>()) {
                // The reticle replaces the image, which lends it just its colour and rectangle;
                // over an enemy that colour gives way to red.
                add_reticle(base, *reticle, scale,
                            look.aim_on_enemy ? glm::vec4(1, 0.1f, 0.08f, 1) : image->colour);
                continue;
            }
            Quad q = base;
            // A plain image may be the face of its parent's button, but one with a sprite takes
            // the tint of a button on its own object alone.
            const Button* face = image->sprite.empty() ? face_of(o) : button;
            const bool hovered = face && cursor == &face->object();
            q.colour =
                face ? button_tint(*face, hovered || cursor == &o, image->colour) : image->colour;
            if (!button && !image->see_through && image->pointer_target && image->sprite.empty() &&
                q.colour.a > 0.2f && covers_screen(rect)) {
                // A panel's backdrop: over another panel it hides that panel altogether.
                if (backdrop_seen_) q.colour.a = 1.0f;
                // Set after the test, so the first backdrop keeps its own alpha and lets the world
                // show, while later ones turn opaque. The raw images below share the flag, and
                // `draw` clears it each frame.
                backdrop_seen_ = true;
            }
            GLuint texture = white_;
            if (!image->sprite.empty()) {
                texture = texture_of(image->sprite.picture());
                q.uv = image->sprite.uv_rect();
                const PixelRect r = image->sprite.rect();
                // The ratio comes from the sprite's own pixels, not the whole picture's; the
                // height test avoids dividing by zero.
                if (image->preserve_aspect && r.height > 0)
                    q.rect =
                        fitted(rect, static_cast<float>(r.width) / static_cast<float>(r.height));
            } else if (face) {
                q.radius = std::min(10.0f * scale, 0.5f * std::min(rect.size().x, rect.size().y));
                // A partly filled face skips the raised plate and goes on to the fan below, which
                // can draw a part of it.
                if (image->fill_method == FillMethod::none) {
                    add_raised(q, face->held() && face->interactable, scale);
                    continue;
                }
            } else if (image->framed && image->fill_method == FillMethod::none) {
                add_framed(q, scale);
                continue;
            }
            int origin = image->fill_origin;
            // The two ends of a horizontal fill are 0 and 1, so `1 - origin` makes the bar grow
            // from the other side.
            if (mirror && mirror->fill && image->fill_method == FillMethod::horizontal)
                origin = 1 - origin;
            // Trading the left and right texture edges mirrors the picture without moving its
            // rectangle.
            if (mirror && mirror->flip) std::swap(q.uv.x, q.uv.z);
            add_fan(texture, q,
                    image_fill_fan(image->fill_method, origin, image->fill_clockwise,
                                   image->fill_amount()));
        } else if (const auto* icon = dynamic_cast<const UiIcon*>(c.get())) {
            // Icons and model views leave `drew_graphic` alone, so a slider or toggle with no more
            // than these still gets its default look.
            if (icon->name.empty() || icon->tint.a <= 0.0f) continue;
            // A model view's icon stands in for its picture until there is one.
            if (look.model_views && o.get<ModelView>() && look.model_views->texture(o)) continue;
            Quad q = base;
            q.rect = icon->rect_in(rect, scale, TextDirection::right_to_left());
            q.pivot = base.pivot;
            q.colour = button ? button_tint(*button, cursor == &o, icon->tint) : icon->tint;
            // The same step as in `add_raised`, so the icon stays put on its plate. A disabled
            // button does not sink.
            if (button && button->held() && button->interactable)
                q.rect = {q.rect.min - glm::vec2(0.0f, std::max(1.0f, std::round(2.0f * scale))),
                          q.rect.max - glm::vec2(0.0f, std::max(1.0f, std::round(2.0f * scale)))};
            // Rasterised at the very size it is drawn, so it is crisp at any window size.
            if (const GLuint texture = icons_.get(icon->name, glm::ivec2(q.rect.size())))
                add_quad(texture, q);
        } else if (dynamic_cast<const ModelView*>(c.get())) {
            const GLuint picture = look.model_views ? look.model_views->texture(o) : 0;
            if (!picture) continue;
            Quad q = base;
            // Drawn into a framebuffer: its rows count from the bottom.
            q.uv = {0.0f, 1.0f, 1.0f, 0.0f};
            add_quad(picture, q);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(c.get())) {
            drew_graphic = true;
            if (!raw->enabled || raw->colour.a <= 0.0f) continue;
            Quad q = base;
            q.colour = raw->colour;
            if (!raw->texture && covers_screen(rect)) {
                // A screen's own backdrop (the loading screen's, fading in): over a panel it
                // hides that panel from its first frame, so their texts never mix.
                if (backdrop_seen_) q.colour.a = 1.0f;
                backdrop_seen_ = true;
            }
            // uv_rect counts from the bottom; textures here count rows from the top.
            const glm::vec4 r = raw->uv_rect;
            // `r` is x, y, width and height. The upper half, (0, 0.5, 1, 0.5), becomes left 0, top
            // 0, right 1, bottom 0.5.
            q.uv = {r.x, 1.0f - (r.y + r.w), r.x + r.z, 1.0f - r.y};
            add_quad(texture_of(raw->texture), q);
        } else if (const auto* label = dynamic_cast<const TextLabel*>(c.get())) {
            drew_graphic = true;
            const DeviceLook* device_look = o.get<DeviceLook>();
            const std::string text = TextDirection::display_digits(
                device_look ? device_look->text_for(look.device, label->text) : label->text);
            // Tested on the text chosen for the device, which may be empty even when the label's
            // own is not.
            if (!label->enabled || label->colour.a <= 0.0f || text.empty()) continue;
            // The alignments run row by row from the top left: value 5 is column 2, row 1, the
            // middle of the right edge.
            const int column = static_cast<int>(label->alignment) % 3;
            const int row = static_cast<int>(label->alignment) / 3;
            const TextCache::LineAlign align = column == 0   ? TextCache::LineAlign::left
                                               : column == 1 ? TextCache::LineAlign::centre
                                                             : TextCache::LineAlign::right;
            const TextCache::Face face =
                label->display_font ? TextCache::Face::display : TextCache::Face::body;
            int pixels =
                static_cast<int>(std::lround(static_cast<float>(label->font_size) * scale));
            int wrap = static_cast<int>(std::floor(rect.size().x));
            // A button's caption stays on its line, drawn smaller if need be, clear of the edges.
            if (is_button_caption(o)) {
                const int room = static_cast<int>(
                    std::floor(rect.size().x * (1.0f - TextCache::caption_margin)));
                pixels = text_.caption_pixels(text, pixels, room, face);
                // With no wrap width `get` breaks at newlines alone and does not shrink again, so
                // the size found here is the one drawn.
                wrap = 0;
            }
            const TextCache::Entry* e = text_.get(text, pixels, wrap > 0 ? wrap : 0, align, face);
            if (!e) continue;
            // Too many lines for the rectangle: smaller, down to half the size.
            const float room = rect.size().y;
            // Each round takes 0.85 of the size, until the height is within a tenth over the room
            // or half the size is reached: from 40 it tries 34, 28, 23 and 20. The sizes tried are
            // asked for again each frame and so stay cached. If one cannot be drawn, the last good
            // one is kept.
            for (int fit = pixels; e && room > 0.0f &&
                                   static_cast<float>(e->size.y) > room * 1.1f &&
                                   fit > pixels / 2;) {
                fit = std::max(pixels / 2, static_cast<int>(static_cast<float>(fit) * 0.85f));
                if (const TextCache::Entry* smaller =
                        text_.get(text, fit, wrap > 0 ? wrap : 0, align, face))
                    e = smaller;
            }
            const glm::vec2 size(e->size);
            glm::vec2 at;
            at.x = column == 0   ? rect.min.x
                   : column == 1 ? rect.centre().x - size.x * 0.5f
                                 : rect.max.x - size.x;
            // y grows upward, so the top row hangs from `max.y`, and text too tall for it runs out
            // below.
            at.y = row == 0   ? rect.max.y - size.y
                   : row == 1 ? rect.centre().y - size.y * 0.5f
                              : rect.min.y;
            at = glm::round(at);
            if (const Button* owner = is_button_caption(o) ? face_of(o) : nullptr;
                owner && owner->held() && owner->interactable)
                at.y -= std::max(1.0f, std::round(2.0f * scale)); // sinks with the pressed plate
            // Copying `base` keeps the pivot at the node's centre, so turned text swings with its
            // node rather than about its own middle.
            Quad q = base;
            q.rect = {at, at + size};
            // Flipped before its shadow is copied, so a mirrored arrow's shadow points its way.
            if (mirror && mirror->flip) std::swap(q.uv.x, q.uv.z);
            // Brightness as the eye weighs it: yellow scores 0.89 and gets a shadow, pure blue
            // scores 0.11 and does not.
            const float luma = glm::dot(glm::vec3(label->colour), glm::vec3(0.3f, 0.59f, 0.11f));
            if (luma > 0.5f) {
                // A soft dark copy under light text keeps it readable over a bright sky.
                Quad shadow = q;
                // The shadow grows with the letters: 1 pixel at size 18, 2 at size 36.
                const float off = std::max(1.0f, std::round(static_cast<float>(pixels) / 18.0f));
                shadow.rect = {at + glm::vec2(off, -off), at + size + glm::vec2(off, -off)};
                shadow.colour = {0, 0, 0, label->colour.a * 0.45f};
                add_quad(e->texture, shadow);
            }
            q.colour = label->colour;
            add_quad(e->texture, q);
        }
    }
    if (drew_graphic) return;
    // Controls with nothing of their own to show get a plain default look.
    if (const Slider* slider = o.get<Slider>();
        slider && !slider->fill_rect && !slider->handle_rect) {
        const bool vertical = slider->direction == Slider::Direction::bottom_to_top ||
                              slider->direction == Slider::Direction::top_to_bottom;
        const bool reversed = slider->direction == Slider::Direction::right_to_left ||
                              slider->direction == Slider::Direction::top_to_bottom;
        // Measured from the left or the bottom, so a reversed slider at 0.25 has its handle at
        // 0.75.
        const float t = reversed ? 1.0f - slider->normalized_value() : slider->normalized_value();
        const glm::vec2 size = rect.size();
        // In a slider 200 by 40 the track is 12 thick and the round handle below is 36 across.
        const float thick = (vertical ? size.x : size.y) * 0.3f;
        Quad track = base;
        const glm::vec2 c = rect.centre();
        track.rect = vertical
                         ? ScreenRect{{c.x - thick / 2, rect.min.y}, {c.x + thick / 2, rect.max.y}}
                         : ScreenRect{{rect.min.x, c.y - thick / 2}, {rect.max.x, c.y + thick / 2}};
        track.colour = {0, 0, 0, 0.45f};
        track.radius = thick / 2;
        add_quad(white_, track);
        // The handle's centre runs the full length, so at either end half of it reaches past the
        // rectangle.
        const glm::vec2 at = vertical ? glm::vec2(c.x, rect.min.y + size.y * t)
                                      : glm::vec2(rect.min.x + size.x * t, c.y);
        const float knob = (vertical ? size.x : size.y) * 0.45f;
        Quad handle = base;
        handle.rect = {at - knob, at + knob};
        handle.colour = slider->interactable ? glm::vec4(0.95f, 0.95f, 0.95f, 1)
                                             : glm::vec4(0.6f, 0.6f, 0.6f, 0.6f);
        handle.radius = knob;
        add_quad(white_, handle);
    } else if (const Toggle* toggle = o.get<Toggle>(); toggle && !toggle->checkmark) {
        const float side = std::min(rect.size().x, rect.size().y);
        Quad box = base;
        // A square of the shorter side at the lower left, leaving the rest of a wide toggle free.
        box.rect = {rect.min, rect.min + glm::vec2(side)};
        box.colour = {0.1f, 0.1f, 0.1f, 0.7f};
        box.radius = side * 0.2f;
        add_quad(white_, box);
        if (toggle->is_on()) {
            Quad check = box;
            const glm::vec2 c = box.rect.centre();
            check.rect = {c - side * 0.28f, c + side * 0.28f};
            check.colour = {0.45f, 0.85f, 0.35f, 1};
            check.radius = side * 0.12f;
            add_quad(white_, check);
        }
    }
}

void UiRenderer::draw(const std::vector<UiNode>& nodes, glm::ivec2 size, const UiLook& look) {
    vertices_.clear();
    batches_.clear();
    screen_ = glm::vec2(size);
    backdrop_seen_ = false;
    // Words painted in the world lie behind the scope's mask, which covers all of the world.
    if (look.world_texts)
        for (const WorldText& t : *look.world_texts) {
            const int pixels = static_cast<int>(std::lround(t.pixels));
            // Words too small to read are skipped here, because `get` would raise them to its
            // least size: 3.4 pixels rounds to 3 and is left out, 3.6 rounds to 4 and is drawn.
            if (pixels < TextCache::min_pixel_size) continue;
            const TextCache::Entry* e = text_.get(t.text, pixels, 0, TextCache::LineAlign::centre);
            if (e) add_centred_text(*e, t.centre, t.colour);
        }
    // Added before the nodes, so the interface lies over the scope's mask and the combat marks.
    if (look.combat) add_combat(*look.combat);
    for (const UiNode& node : nodes)
        if (drawn_for(*node.object, look.device)) {
            opacity_ = node.opacity;
            draw_node(node, look);
        }
    // Back to full, so that `draw_overlay` and the next frame's world texts and combat marks do
    // not take on the last node's fading.
    opacity_ = 1.0f;
    // The batches hold bare texture names, so they have to be drawn before the sweeps below may
    // delete any of those textures.
    flush(size);
    text_.end_frame();
    icons_.end_frame();
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.picture.expired()) {
            gl_->DeleteTextures(1, &it->second.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiRenderer::draw_overlay(const std::vector<OverlayItem>& items, glm::ivec2 size) {
    vertices_.clear();
    batches_.clear();
    for (const OverlayItem& item : items) {
        Quad q;
        q.rect = item.rect;
        q.colour = item.colour;
        q.radius = item.radius;
        // A clear plate is left out, but its text is still drawn.
        if (item.colour.a > 0.0f) add_quad(item.picture ? texture_of(item.picture) : white_, q);
        if (item.text.empty() || item.text_pixels <= 0) continue;
        const int wrap = static_cast<int>(std::floor(item.rect.size().x));
        const TextCache::Entry* e = text_.get(item.text, item.text_pixels, wrap > 0 ? wrap : 0,
                                              TextCache::LineAlign::centre);
        if (e) add_centred_text(*e, item.rect.centre(), item.text_colour);
    }
    flush(size);
}

void UiRenderer::flush(glm::ivec2 size) {
    if (vertices_.empty()) return;
    const GlApi& gl = *gl_;
    // The shapes overlap at one depth, so list order has to decide. Culling is off because the
    // scope's corner fans wind both ways, and two of the four would vanish.
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // Alpha has factors of its own so that coverage adds up: half-clear paint on an empty target
    // leaves alpha 0.5, where the colour factors would leave 0.25.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so each one is made current before its values are set.
    flat_.use();
    flat_.set("u_screen", glm::vec2(size));
    textured_.use();
    textured_.set("u_screen", glm::vec2(size));
    textured_.set("u_texture", 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data(), GL_STREAM_DRAW);
    // Has to name the program made current last above, or the first switch would be missed.
    const GlProgram* in_use = &textured_;
    for (const Batch& b : batches_) {
        const GlProgram* want = b.texture == white_ ? &flat_ : &textured_;
        if (want != in_use) {
            want->use();
            in_use = want;
        }
        // Flat batches use no texture, so whatever is bound can stay.
        if (want == &textured_) gl.BindTexture(GL_TEXTURE_2D, b.texture);
        gl.DrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    gl.BindVertexArray(0);
}

} // namespace th
