#include "app/finger.h"

#include "platform/input/scripted_input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"

#include <fmt/format.h>

namespace th {

std::string Finger::tap(SceneObject& o) {
    Button* b = o.get<Button>();
    if (!b) return fmt::format("'{}' has no button", o.name());
    if (!o.active_in_hierarchy()) return fmt::format("'{}' is hidden", o.name());
    if (!b->interactable || !b->enabled) return fmt::format("the button '{}' cannot be pressed", o.name());
    const UiRect* r = o.get<UiRect>();
    if (!r) return fmt::format("'{}' has no rectangle to tap", o.name());
    const int before = b->clicks();
    const Handle<Button> pressed(b);
    ScriptedInput::touch_down(0, r->screen_rect().centre());
    backend_.frame();
    ScriptedInput::touch_up(0);
    backend_.frame();
    // The click may have unloaded the button's scene: a button gone with it was pressed.
    if (pressed && pressed->clicks() == before) return fmt::format("tapping '{}' did not press it: something covers it", o.name());
    return {};
}

std::string Finger::tap(Engine& engine, const std::string& path) {
    SceneObject* o = engine.find_path(path);
    if (!o) return fmt::format("no object at '{}'", path);
    return tap(*o);
}

} // namespace th
