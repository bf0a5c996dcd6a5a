/*
 * Flattens the canvas trees of the running scene into one list in drawing order and answers
 * pointer questions from it. Enabled canvases are sorted, then each tree is walked from its top,
 * with frame and opacity handed down from parent to child. Hits are searched from the end of the
 * list, where the top-most elements are. The list holds raw pointers, so it must not outlive the
 * objects in it.
 */
#include "platform/ui/ui_layout.h"

#include "platform/animation/clip_animation.h"
#include "platform/app/screen.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>

namespace th {

namespace {

void walk(SceneObject& o, const Canvas& canvas, const UiFrame& parent, float opacity,
          std::vector<UiNode>& out) {
    // An inactive object ends the walk here, so nothing below it is listed either.
    if (!o.active_in_hierarchy()) return;
    UiFrame f = parent;
    if (const UiRect* rt = o.get<UiRect>()) f = rt->place_in(parent);
    // Opacities multiply down the tree: 0.5 inside a parent at 0.5 gives 0.25.
    const float own = opacity * ClipAnimation::look_of(o).alpha;
    out.push_back({&o, &canvas, f, own});
    for (const auto& child : o.children())
        if (!child->get<Canvas>()) walk(*child, canvas, f, own, out);
}

bool takes_hits(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* g = component_cast<const UiGraphic>(c.get());
            g && g->enabled && g->pointer_target)
            return true;
    return false;
}

} // namespace

std::vector<UiNode> UiLayout::lay_out(glm::vec2 screen) {
    std::vector<UiNode> out;
    if (!Engine::exists()) return out;
    std::vector<Canvas*> canvases = Engine::current().find_objects_of_type<Canvas>();
    std::erase_if(canvases, [](const Canvas* c) { return !c->enabled; });
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order < b->sort_order;
    });
    for (Canvas* c : canvases) {
        SceneObject& root = c->object();
        const UiFrame f = c->root_frame(screen);
        // Opacity starts afresh at each canvas, so one nested in a faded element does not fade
        // with it.
        const float opacity = ClipAnimation::look_of(root).alpha;
        out.push_back({&root, c, f, opacity});
        for (const auto& child : root.children())
            if (!child->get<Canvas>()) walk(*child, *c, f, opacity, out);
    }
    return out;
}

std::vector<UiNode> UiLayout::lay_out() {
    return lay_out({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

SceneObject* UiLayout::hit(const std::vector<UiNode>& nodes, glm::vec2 point) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (takes_hits(*it->object) && it->frame.screen_rect().contains(point)) return it->object;
    return nullptr;
}

SceneObject* UiLayout::hit_within(const std::vector<UiNode>& nodes, glm::vec2 point,
                                  const std::function<bool(const SceneObject&)>& accept) {
    // Only the top-most hit and its parents are asked; an element covered by another is not tried.
    for (SceneObject* o = hit(nodes, point); o; o = o->parent())
        if (accept(*o)) return o;
    return nullptr;
}

bool UiLayout::on_top(const SceneObject& object, const std::vector<UiNode>& nodes,
                      glm::vec2 point) {
    return hit_within(nodes, point, [&](const SceneObject& o) { return &o == &object; }) != nullptr;
}

} // namespace th
