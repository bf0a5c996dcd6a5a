/*
 * Computes where a UI element lies by applying one placement step per level, from the canvas down
 * to the element. Nothing is cached: each query climbs the parents again, so a changed anchor,
 * scale or parent shows at the next call. Moving an element goes the other way, turning a distance
 * on the screen into a change of its anchored position.
 */
#include "platform/ui/ui_rect.h"

#include "platform/animation/clip_animation.h"

#include "platform/app/screen.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_direction.h"

#include <vector>

namespace th {

namespace {
glm::vec2 current_screen() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
} // namespace

UiFrame UiRect::place_in(const UiFrame& parent) const {
    glm::vec2 anchor_lo = anchor_min, anchor_hi = anchor_max, pivot_at = pivot,
              offset = anchored_position;
    if (MirrorInRtl::placed_mirrored(object())) {
        // Left for right within the parent.
        anchor_lo.x = 1.0f - anchor_max.x;
        // Low and high trade places as well, so the anchors stay ordered: 0 and 0.25 become 0.75
        // and 1.
        anchor_hi.x = 1.0f - anchor_min.x;
        pivot_at.x = 1.0f - pivot.x;
        offset.x = -anchored_position.x;
    }
    const glm::vec2 span = parent.max - parent.min;
    const glm::vec2 a_min = parent.min + span * anchor_lo;
    const glm::vec2 a_max = parent.min + span * anchor_hi;
    const glm::vec2 size = (a_max - a_min) + size_offset;
    // In a parent 200 wide, with anchors and pivot at 0.5, a size offset of 100 and a position of
    // 10, the pivot lands at 110 and the element spans 60 to 160. A scale of 2 then gives an
    // origin of -110, so it covers 10 to 210, still centred on 110.
    const glm::vec2 p = a_min + (a_max - a_min) * pivot_at + offset;
    // A playing clip scales the element on top of its own scale.
    const glm::vec2 s =
        glm::vec2(object().transform().local_scale()) * ClipAnimation::look_of(object()).scale;

    UiFrame f;
    f.min = p - size * pivot_at;
    f.max = f.min + size;
    // Scaling about the pivot point: parent point = p + s * (own point - p).
    f.origin = parent.origin + parent.scale * (p * (glm::vec2(1.0f) - s));
    f.scale = parent.scale * s;
    return f;
}

UiFrame UiRect::frame_of(const SceneObject& object, glm::vec2 screen) {
    // The chain up to the canvas, on the stack for the usual depths (HUD elements ask every
    // frame); a deeper tree spills over to the heap.
    constexpr size_t inline_depth = 16;
    const SceneObject* near[inline_depth];
    std::vector<const SceneObject*> far;
    size_t depth = 0;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        // The canvas object stays out of the chain: its frame comes from root_frame, not from a
        // UiRect.
        if ((canvas = o->get<Canvas>())) break;
        if (depth < inline_depth)
            near[depth] = o;
        else
            far.push_back(o);
        ++depth;
    }
    UiFrame f;
    if (canvas) {
        f = canvas->root_frame(screen);
    } else {
        f.max = screen;
    }
    // The chain was gathered from the element upwards, so it is read backwards: each frame needs
    // its parent's first.
    for (size_t i = depth; i-- > 0;) {
        const SceneObject* o = i < inline_depth ? near[i] : far[i - inline_depth];
        if (const UiRect* rt = o->get<UiRect>()) f = rt->place_in(f);
    }
    return f;
}

UiFrame UiRect::parent_frame(glm::vec2 screen) const {
    if (object().get<Canvas>() || !object().parent()) {
        UiFrame f;
        f.max = screen;
        return f;
    }
    return frame_of(*object().parent(), screen);
}

UiFrame UiRect::frame(glm::vec2 screen) const {
    return frame_of(object(), screen);
}
UiFrame UiRect::frame() const {
    return frame(current_screen());
}

glm::vec2 UiRect::position() const {
    const glm::vec2 screen = current_screen();
    const UiFrame f = frame(screen);
    return f.to_screen(f.min + f.size() * pivot);
}

void UiRect::set_position(glm::vec2 screen_point) {
    const UiFrame parent = parent_frame(current_screen());
    const glm::vec2 now = position();
    // Subtracting two converted points cancels the origin and leaves a distance in parent units:
    // 30 pixels at a scale of 2 are 15.
    glm::vec2 by = parent.to_own(screen_point) - parent.to_own(now);
    // place_in negates the x offset of a mirrored element, so the step is negated here to match.
    if (MirrorInRtl::placed_mirrored(object())) by.x = -by.x;
    anchored_position += by;
}

} // namespace th
