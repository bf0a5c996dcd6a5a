/*
 * Renders the models shown in UI nodes into textures, one target per object, for the interface to
 * fetch through texture. On each call draw clears the marks, asks the library for each visible
 * view's model, lets frame place the model and its camera, and has the world renderer fill the
 * target. It ends by releasing targets whose object is gone or was not visible. texture therefore
 * answers for the latest draw only.
 */
#include "platform/backends/desktop/model_view_renderer.h"

#include "platform/backends/desktop/model_library.h"
#include "platform/backends/desktop/world_renderer.h"
#include "platform/backends/desktop/world_scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/model_view.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

/// Vertical field of view of a picture's camera, in degrees.
constexpr float view_fov = 30.0f;

/// A light from over the viewer's left shoulder, as a shop's lamp would fall.
Lighting card_light() {
    Lighting l;
    l.sun_direction = {-0.45f, 0.7f, -0.55f};
    l.sun_colour = {1.0f, 0.96f, 0.88f};
    l.sky_ambient = {0.46f, 0.48f, 0.54f};
    l.ground_ambient = {0.30f, 0.28f, 0.25f};
    // The camera's distance grows with the model's size, so fog would tint large models more than
    // small ones.
    l.fog_density = 0.0f;
    return l;
}

} // namespace

ModelViewRenderer::ModelViewRenderer(const GlApi& gl, WorldRenderer& world, ModelLibrary& models)
    : gl_(gl), world_(world), models_(models) {}

// Deleting GL objects needs their context to be current, so this must run before the context goes
// away.
ModelViewRenderer::~ModelViewRenderer() {
    for (auto& [object, target] : targets_)
        release(target);
}

void ModelViewRenderer::release(Target& t) {
    if (t.framebuffer) gl_.DeleteFramebuffers(1, &t.framebuffer);
    if (t.colour) gl_.DeleteTextures(1, &t.colour);
    if (t.depth) gl_.DeleteRenderbuffers(1, &t.depth);
    // Zeroed names make a second release do nothing and let resize create new objects.
    t.framebuffer = t.colour = t.depth = 0;
    t.size = glm::ivec2(0);
}

void ModelViewRenderer::resize(Target& t, glm::ivec2 size) {
    // Storage is allocated again only when the size changes; the names, once generated, are kept
    // and reused.
    if (t.size == size && t.framebuffer) return;
    if (!t.framebuffer) gl_.GenFramebuffers(1, &t.framebuffer);
    if (!t.colour) gl_.GenTextures(1, &t.colour);
    if (!t.depth) gl_.GenRenderbuffers(1, &t.depth);
    gl_.BindTexture(GL_TEXTURE_2D, t.colour);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    t.size = size;
}

// Returns false when there is no vertex to show; by then out has been reset, but camera is
// untouched.
bool ModelViewRenderer::frame(const GltfModel& model, const ModelView& view, float seconds,
                              float aspect, WorldModel& out, WorldCamera& camera) {
    out = WorldModel{};
    out.model = &model;
    out.hidden_node = view.hidden_node.empty() ? -1 : model.node(view.hidden_node);
    model.pose({}, out.nodes, out.joints);
    // The bounds of what is shown at rest, in the model's space.
    glm::vec3 low(1e30f), high(-1e30f);
    for (const ModelPrimitive& p : model.primitives) {
        // Hidden parts are left out of the bounds too, so they do not push the visible ones off
        // centre or make them smaller.
        if (out.hidden_node >= 0 && p.node == out.hidden_node) continue;
        const glm::mat4 place = p.node >= 0 && static_cast<size_t>(p.node) < out.nodes.size()
                                    ? out.nodes[static_cast<size_t>(p.node)]
                                    : glm::mat4(1.0f);
        for (const ModelVertex& v : p.vertices) {
            glm::vec3 at(0.0f);
            // A skinned vertex is the weighted sum of its place under up to four joints, and the
            // primitive's node matrix is not used for it.
            if (p.skinned) {
                for (int k = 0; k < 4; ++k) {
                    const size_t j = static_cast<size_t>(v.joints[k]);
                    if (v.weights[k] > 0.0f && j < out.joints.size())
                        at += v.weights[k] * glm::vec3(out.joints[j] * glm::vec4(v.position, 1.0f));
                }
            } else {
                at = glm::vec3(place * glm::vec4(v.position, 1.0f));
            }
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    }
    if (low.x > high.x) return false;
    const glm::vec3 centre = (low + high) * 0.5f;
    const float radius = std::max(0.5f * glm::length(high - low), 1e-3f);
    // Side on at 0 (a weapon's barrel runs along its forward axis).
    const float turned =
        view.swing_degrees > 0.0f
            ? view.swing_degrees * std::sin(glm::radians(view.degrees_per_second) /
                                            glm::radians(view.swing_degrees) * seconds)
            : view.degrees_per_second * seconds;
    // A swing starts at degrees_per_second and stays within its limit: with 60 degrees a second
    // and a swing of 30 it follows 30 * sin(2 * seconds). Without a swing the model keeps turning
    // one way.
    const float yaw = 90.0f + view.start_degrees + turned;
    const glm::mat4 turn =
        glm::rotate(glm::mat4(1.0f), glm::radians(view.tilt_degrees), glm::vec3(1, 0, 0)) *
        glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0, 1, 0));
    const glm::vec3 mirrored(-centre.x, centre.y, centre.z);
    // The matrices apply from right to left: the centre goes to the origin, then comes the yaw,
    // then the tilt. The tilt thus stays about the viewer's horizontal axis however far the model
    // has turned.
    out.world = GltfModel::to_world(turn * glm::translate(glm::mat4(1.0f), -mirrored));
    out.shadow = false;

    const float half = glm::radians(view_fov * 0.5f);
    const float wide = std::atan(std::tan(half) * std::max(aspect, 1e-3f));
    // The bounding sphere must fit the narrower half angle, so no turn can cut the model off. With
    // radius 1 and a square picture that is 1 / sin(15 degrees) * 1.02, about 3.94; at aspect 0.5
    // it is about 7.68.
    const float distance = radius / std::sin(std::min(half, wide)) * 1.02f;
    camera = WorldCamera{};
    camera.eye = {0.0f, 0.0f, -distance};
    camera.field_of_view = view_fov;
    // Both planes leave half a radius to spare around the sphere, and the lower bound keeps the
    // near plane in front of the eye.
    camera.near_clip = std::max(distance - radius * 1.5f, distance * 0.05f);
    camera.far_clip = distance + radius * 1.5f;
    return true;
}

void ModelViewRenderer::draw(const std::vector<UiNode>& nodes, double now, glm::ivec2 screen) {
    drawn_ = 0;
    for (auto& [object, target] : targets_) {
        target.seen = false;
        target.drawn = false;
    }
    static const Lighting light = card_light();
    for (const UiNode& node : nodes) {
        const ModelView* view = node.object->get<ModelView>();
        if (!view || view->model.empty()) continue;
        const ScreenRect r = node.frame.screen_rect();
        const glm::vec2 on_screen =
            glm::min(r.max, glm::vec2(screen)) - glm::max(r.min, glm::vec2(0.0f));
        // A view skipped here is not marked as seen, so its target is released below and its
        // turning starts afresh when it shows again.
        if (on_screen.x <= 0.0f || on_screen.y <= 0.0f || node.opacity <= 0.0f) continue;
        auto [it, fresh] = targets_.try_emplace(node.object);
        Target& t = it->second;
        // An empty owner means the object died and another now has its address: the clock
        // restarts, while the GL objects are reused.
        if (fresh || !t.owner) {
            t.owner = ObjectHandle(node.object);
            t.shown_at = now;
        }
        // Marked before the model is known to be ready, so the entry and its clock last through
        // loading; until then drawn stays false and texture gives 0.
        t.seen = true;
        const GltfModel* model = models_.get(view->model);
        if (!model) continue;
        const glm::vec2 wanted = glm::round(r.size());
        const float shrink =
            std::min(1.0f, static_cast<float>(max_side) / std::max({wanted.x, wanted.y, 1.0f}));
        // Both sides shrink by the same factor, so a rectangle twice max_side wide is halved each
        // way. The lower bound of one pixel keeps the texture and the aspect valid.
        const glm::ivec2 size = glm::max(glm::ivec2(wanted * shrink), glm::ivec2(1));
        batch_.resize(1);
        WorldCamera camera;
        const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        if (!frame(*model, *view, static_cast<float>(now - t.shown_at), aspect, batch_[0], camera))
            continue;
        resize(t, size);
        world_.draw_view(batch_, camera, light, t.framebuffer, size);
        t.drawn = true;
        ++drawn_;
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.seen && it->second.owner) {
            ++it;
            continue;
        }
        release(it->second);
        it = targets_.erase(it);
    }
    // The views were drawn into their own framebuffers and sizes, so the screen's are put back for
    // whatever draws next.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, screen.x, screen.y);
}

// The texture still belongs to its target, and a later draw may delete it, so the name should be
// fetched anew each frame.
GLuint ModelViewRenderer::texture(const SceneObject& o) const {
    const auto it = targets_.find(&o);
    return it != targets_.end() && it->second.drawn ? it->second.colour : 0;
}

} // namespace th
