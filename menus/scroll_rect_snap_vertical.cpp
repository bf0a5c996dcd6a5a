#include "menus/scroll_rect_snap_vertical.h"

#include "menus/strip_motion.h"
#include "platform/core/time.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(ScrollRectSnap_vertical, {"StartDrag", &ScrollRectSnap_vertical::StartDrag},
              {"EndDrag", &ScrollRectSnap_vertical::EndDrag})

// Unlike the horizontal strip it takes no larger step while the game is paused: a paused game
// leaves it where it is.
void ScrollRectSnap_vertical::on_frame() {
    UiRect* strip = panel.get();
    if (dragging || !strip) return;
    std::vector<const UiRect*> buttons;
    for (const auto& b : bttn)
        if (b) buttons.push_back(b.get());
    keep_strip_inside(*strip, buttons, VERTICAL, std::clamp(Time::delta() * 15.0f, 0.0f, 1.0f));
}

void ScrollRectSnap_vertical::StartDrag() {
    dragging = true;
}

void ScrollRectSnap_vertical::EndDrag() {
    dragging = false;
}

} // namespace th
