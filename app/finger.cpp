/*
 * Plays one finger on the UI by queuing scripted touches and running backend frames so the game
 * can react to them. Holds and drags first ask the layout whether the control is on top at its
 * centre, while a tap goes ahead and judges by the button's click count. Each gesture returns an
 * empty string on success, or else the reason it failed.
 */
#include "app/finger.h"

#include "platform/input/scripted_input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

#include <fmt/format.h>

#include <algorithm>

namespace th {

// The object must have a UiRect, as the pointer is not tested here; callers check for one first.
glm::vec2 Finger::centre(const SceneObject& o) {
    return o.get<UiRect>()->screen_rect().centre();
}

std::string Finger::why_not_reachable(SceneObject& o) {
    if (!o.active_in_hierarchy()) return fmt::format("'{}' is hidden", o.name());
    if (!o.get<UiRect>()) return fmt::format("'{}' has no rectangle to touch", o.name());
    const std::vector<UiNode> nodes = UiLayout::lay_out();
    if (UiLayout::on_top(o, nodes, centre(o))) return {};
    const SceneObject* top = UiLayout::hit(nodes, centre(o));
    return fmt::format("a finger on '{}' lands on '{}' instead: it covers it", o.name(),
                       top ? top->name() : "nothing");
}

std::string Finger::tap(SceneObject& o) {
    Button* b = o.get<Button>();
    if (!b) return fmt::format("'{}' has no button", o.name());
    if (!o.active_in_hierarchy()) return fmt::format("'{}' is hidden", o.name());
    if (!b->interactable || !b->enabled)
        return fmt::format("the button '{}' cannot be pressed", o.name());
    const UiRect* r = o.get<UiRect>();
    if (!r) return fmt::format("'{}' has no rectangle to tap", o.name());
    // The count is taken before the touch, because only a change in it shows that the press
    // reached this button.
    const int before = b->clicks();
    const Handle<Button> pressed(b);
    ScriptedInput::touch_down(id_, r->screen_rect().centre());
    // A frame runs between down and up, so the press and the release are seen in separate frames.
    backend_.frame();
    ScriptedInput::touch_up(id_);
    backend_.frame();
    // The click may have unloaded the button's scene: a button gone with it was pressed.
    if (pressed && pressed->clicks() == before)
        return fmt::format("tapping '{}' did not press it: something covers it", o.name());
    return {};
}

std::string Finger::tap(Engine& engine, const std::string& path) {
    SceneObject* o = engine.find_path(path);
    if (!o) return fmt::format("no object at '{}'", path);
    return tap(*o);
}

std::string Finger::hold(SceneObject& o, int64_t frames) {
    if (std::string why = why_not_reachable(o); !why.empty()) return why;
    ScriptedInput::touch_down(id_, centre(o));
    // Zero or negative counts still hold for one frame.
    backend_.frames(std::max<int64_t>(frames, 1));
    ScriptedInput::touch_up(id_);
    backend_.frame();
    return {};
}

std::string Finger::drag(SceneObject& o, glm::vec2 by, int64_t frames) {
    if (std::string why = why_not_reachable(o); !why.empty()) return why;
    const glm::vec2 from = centre(o);
    frames = std::max<int64_t>(frames, 1);
    ScriptedInput::touch_down(id_, from);
    backend_.frame();
    // Counting from 1 to frames makes the last move land on from + by: 100 units over 4 frames
    // touch 25, 50, 75 and 100.
    for (int64_t i = 1; i <= frames; ++i) {
        ScriptedInput::touch_move(id_,
                                  from + by * (static_cast<float>(i) / static_cast<float>(frames)));
        backend_.frame();
    }
    ScriptedInput::touch_up(id_);
    backend_.frame();
    return {};
}

} // namespace th
