/*
 * Runs a button's click listeners and recognises its captions.
 */
#include "platform/ui/button.h"

#include "platform/core/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace th {

bool Button::click() {
    if (!enabled || !interactable || !object().active_in_hierarchy()) return false;
    // Counted before the listeners run, so one that reads `clicks` finds this click included.
    ++clicks_;
    on_click.invoke(object(), "click");
    return true;
}

bool is_button_caption(const SceneObject& o) {
    if (o.get<Button>()) return true;
    const UiRect* r = o.get<UiRect>();
    return o.parent() && o.parent()->get<Button>() && r && r->stretches();
}

} // namespace th
