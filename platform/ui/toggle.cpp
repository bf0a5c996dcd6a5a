#include "platform/ui/toggle.h"

#include "platform/core/scene_object.h"

namespace th {

void Toggle::apply(bool on, bool notify) {
    // The checkmark is brought into line even when the state stays, so setting the state a
    // toggle already has syncs a checkmark assigned after it.
    if (UiGraphic* g = checkmark.get()) g->enabled = on;
    if (on == on_) return;
    on_ = on;
    if (notify) on_value_changed.invoke(object(), "value change", on_);
}

void Toggle::set_on(bool on) {
    apply(on, true);
}
void Toggle::set_on_without_event(bool on) {
    apply(on, false);
}

void Toggle::on_pointer_clicked(const PointerEvent&) {
    if (interactable && object().active_in_hierarchy()) set_on(!on_);
}

} // namespace th
