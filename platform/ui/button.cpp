/*
 * Counts a click before running its listeners, so they already see it in `clicks`.
 */
#include "platform/ui/button.h"

#include "platform/core/scene_object.h"

namespace th {

bool Button::click() {
    if (!enabled || !interactable || !object().active_in_hierarchy()) return false;
    ++clicks_;
    on_click.invoke(object(), "click");
    return true;
}

} // namespace th
