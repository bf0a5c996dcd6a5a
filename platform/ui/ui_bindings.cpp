/*
 * Gathers the buttons, sliders, toggles and scroll strips below a root and asks each binding on
 * their events why it would not resolve. The lines come out grouped by kind of control, in that
 * order, not in tree order.
 */
#include "platform/ui/ui_bindings.h"

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/object_path.h"
#include "platform/ui/scroll_strip.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

#include <fmt/format.h>

namespace th {

namespace {

// Code callbacks are left out, as `bindings` returns only listeners added by operation name. The
// value kind comes from the event's own type, so a slider's bindings are checked against a float
// and a toggle's against a bool.
template <class... V>
void check(const UiEvent<V...>& event, const SceneObject& o, std::string_view what,
           std::vector<std::string>& out) {
    for (const Binding* b : event.bindings()) {
        std::string why = b->problem(UiEvent<V...>::value_kind);
        if (!why.empty()) out.push_back(fmt::format("{} on '{}': {}", what, object_path(o), why));
    }
}

} // namespace

std::vector<std::string> UiBindings::problems(SceneObject& root) {
    std::vector<std::string> out;
    std::vector<Button*> buttons;
    root.get_all_in_children(buttons, true);
    for (Button* b : buttons)
        check(b->on_click, b->object(), "click", out);
    std::vector<Slider*> sliders;
    root.get_all_in_children(sliders, true);
    for (Slider* s : sliders)
        check(s->on_value_changed, s->object(), "value change", out);
    std::vector<Toggle*> toggles;
    root.get_all_in_children(toggles, true);
    for (Toggle* t : toggles)
        check(t->on_value_changed, t->object(), "value change", out);
    std::vector<ScrollStrip*> strips;
    root.get_all_in_children(strips, true);
    for (ScrollStrip* s : strips) {
        check(s->on_drag_begin, s->object(), "drag begin", out);
        check(s->on_drag_end, s->object(), "drag end", out);
    }
    return out;
}

} // namespace th
