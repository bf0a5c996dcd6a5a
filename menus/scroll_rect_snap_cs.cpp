/*
 * Each frame without a drag, gathers the panel and its buttons and hands them to
 * keep_strip_inside, which moves the strip only when it is past an end.
 */
#include "menus/scroll_rect_snap_cs.h"

#include "menus/strip_motion.h"
#include "platform/ui/ui_rect.h"

namespace th {

TH_OPERATIONS(ScrollRectSnap_CS, {"StartDrag", &ScrollRectSnap_CS::StartDrag},
              {"EndDrag", &ScrollRectSnap_CS::EndDrag})

void ScrollRectSnap_CS::on_frame() {
    UiRect* strip = panel.get();
    if (dragging || !strip) return;
    std::vector<const UiRect*> buttons;
    // Empty handles are skipped, so the ends of the list are real buttons.
    for (const auto& b : bttn)
        if (b) buttons.push_back(b.get());
    keep_strip_inside(*strip, buttons, HORIZONTAL, strip_step(10.0f));
}

void ScrollRectSnap_CS::StartDrag() {
    dragging = true;
}

void ScrollRectSnap_CS::EndDrag() {
    dragging = false;
}

} // namespace th
