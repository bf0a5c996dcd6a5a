/*
 * Moves the content rectangle by a pointer's drag and tells listeners when the drag starts and
 * ends. Without content, a drag moves nothing but the listeners still run.
 */
#include "platform/ui/scroll_strip.h"

#include "platform/app/screen.h"
#include "platform/core/scene_object.h"

namespace th {

void ScrollStrip::on_drag_began(const PointerEvent&) {
    // Set before the listeners run, so one that asks dragging() already gets true; on_drag_ended
    // clears it first likewise.
    dragging_ = true;
    on_drag_begin.invoke(object(), "drag begin");
}

void ScrollStrip::on_pointer_dragged(const PointerEvent& e) {
    UiRect* c = content.get();
    if (!c) return;
    const glm::vec2 screen(static_cast<float>(Screen::width()),
                           static_cast<float>(Screen::height()));
    const UiFrame parent = c->parent_frame(screen);
    // The finger's movement in the content's parent units, so the content stays under the finger.
    const glm::vec2 moved = parent.to_own(e.position) - parent.to_own(e.position - e.delta);
    if (horizontal) c->anchored_position.x += moved.x;
    if (vertical) c->anchored_position.y += moved.y;
}

void ScrollStrip::on_drag_ended(const PointerEvent&) {
    dragging_ = false;
    on_drag_end.invoke(object(), "drag end");
}

} // namespace th
