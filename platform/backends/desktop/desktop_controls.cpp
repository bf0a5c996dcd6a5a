/*
 * Turns desktop actions, mouse look and a movement stick into clicks, value changes and pointer
 * events on the scene's own touch controls. Calls such as press, look and move only record and
 * store input; nothing reaches the scene until the engine hook runs deliver. That applies the
 * queued actions in order, then the summed look, then the latest stick position. Start remembers
 * the object it found for an action, and stop works on that same object, so a press and its
 * release stay paired even when the paths would now lead elsewhere.
 */
#include "platform/backends/desktop/desktop_controls.h"

#include "platform/input/input_recorder.h"
#include "platform/input/pointer_handler.h"
#include "platform/kit/look_pad.h"
#include "platform/kit/touch_joystick.h"
#include "platform/kit/weapon_zoom.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>

namespace th {

namespace {

enum class Kind { click, hold, zoom };

// An action not named here is a click, which acts on the press alone; one that must also act on
// release needs its own case.
Kind kind_of(DesktopAction a) {
    switch (a) {
    case DesktopAction::fire:
        return Kind::hold;
    case DesktopAction::zoom:
        return Kind::zoom;
    default:
        return Kind::click;
    }
}

/// Sends a pointer event to the handlers on `o` that take it, as the pointer dispatcher does:
/// opening events need the object shown, closing ones reach it regardless.
template <class F>
void send(SceneObject* o, PointerHandler::Interest interest, bool opening, F&& fn) {
    if (!o || (opening && !o->active_in_hierarchy())) return;
    // Gathered before any handler is called, so a handler that adds or removes components does not
    // disturb the loop over them.
    std::vector<PointerHandler*> handlers;
    for (const auto& c : o->components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (!h || !(h->pointer_interest() & interest)) continue;
        if (Behaviour* b = c->as_behaviour(); b && !b->active_and_enabled()) continue;
        if (opening && !h->takes_pointer()) continue;
        handlers.push_back(h);
    }
    for (PointerHandler* h : handlers)
        fn(*h);
}

PointerEvent event_at(SceneObject& o, int pointer) {
    PointerEvent e;
    e.pointer_id = pointer;
    if (const UiRect* r = o.get<UiRect>()) e.position = r->screen_rect().centre();
    // Both positions start equal, so the event shows no movement until a caller changes one of
    // them.
    e.press_position = e.position;
    e.over = &o;
    return e;
}

} // namespace

DesktopControls::DesktopControls(Engine& engine, ControlPaths paths)
    : engine_(engine), paths_(std::move(paths)) {
    // The lambda holds this object's address, so the object must stay where it is while the hook
    // is installed.
    hook_.install(engine, [this] { deliver(); });
}

bool DesktopControls::wants_mouse_look(const std::vector<UiNode>& nodes, glm::vec2 screen) const {
    if (engine_.time_scale() <= 0.0f) return false;
    const LookPad* pad = engine_.find_object_of_type<LookPad>();
    if (!pad || !pad->active_and_enabled()) return false;
    // The look pad must be what the screen's middle hits, for example (640, 360) on a 1280x720
    // screen; a panel in front of it there turns mouse look off. The nodes must be laid out for
    // that same screen size.
    return UiLayout::hit(nodes, screen * 0.5f) == &pad->object();
}

// Every action is told to the input recorder too, so a recorded window session plays back.
void DesktopControls::press(DesktopAction action) {
    InputRecorder::note(ControlEvent{ControlEvent::Kind::press, static_cast<int>(action), {}});
    // Order is kept, so a press and release arriving before one delivery still give a start
    // followed by a stop.
    queued_.emplace_back(action, true);
}
void DesktopControls::release(DesktopAction action) {
    InputRecorder::note(ControlEvent{ControlEvent::Kind::release, static_cast<int>(action), {}});
    queued_.emplace_back(action, false);
}

// This only queues the releases: held_ stays set until deliver runs, and a second release queued
// meanwhile is ignored there.
void DesktopControls::release_all() {
    for (int i = 0; i < desktop_action_count; ++i)
        if (held_[static_cast<size_t>(i)]) release(static_cast<DesktopAction>(i));
}

void DesktopControls::look(glm::vec2 pixels) {
    InputRecorder::note(ControlEvent{ControlEvent::Kind::look, 0, pixels});
    // Movements add up between deliveries: (3, 0) and then (5, -2) become one drag of (8, -2).
    look_ += pixels;
}

void DesktopControls::move(glm::vec2 stick) {
    if (stick == stick_) return;
    InputRecorder::note(ControlEvent{ControlEvent::Kind::stick, 0, stick});
    stick_ = stick;
    stick_changed_ = true;
}

// Paths are tried in their listed order and the first object shown wins; only pause falls back to
// a back button.
SceneObject* DesktopControls::target(DesktopAction action) const {
    for (const std::string& path : paths_[action])
        if (SceneObject* o = engine_.find_path(path); o && o->active_in_hierarchy()) return o;
    return action == DesktopAction::pause ? back_button() : nullptr;
}

SceneObject* DesktopControls::back_button() const {
    if (paths_.back_names.empty()) return nullptr;
    const std::vector<UiNode> nodes = UiLayout::lay_out();
    // Searched from the end, so of several usable matches the last one laid out is chosen.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        SceneObject& o = *it->object;
        if (std::find(paths_.back_names.begin(), paths_.back_names.end(), o.name()) ==
            paths_.back_names.end())
            continue;
        const Button* b = o.get<Button>();
        if (!b || !b->enabled || !b->interactable) continue;
        // Under another panel it is not the panel's way back.
        if (UiLayout::on_top(o, nodes, it->frame.screen_rect().centre())) return &o;
    }
    return nullptr;
}

void DesktopControls::deliver() {
    std::vector<std::pair<DesktopAction, bool>> queued;
    // Emptying the member first lets a handler queue new actions during the loop; they wait for
    // the next delivery.
    queued.swap(queued_);
    for (const auto& [action, down] : queued) {
        const size_t i = static_cast<size_t>(action);
        // Repeats are dropped here: press, press, release gives one start and one stop, and a
        // release without a press does nothing.
        if (down && !held_[i]) {
            held_[i] = true;
            start(action);
        } else if (!down && held_[i]) {
            held_[i] = false;
            stop(action);
        }
    }
    if (look_ != glm::vec2(0.0f)) {
        const glm::vec2 pixels = look_;
        // Cleared even when no pad takes it, so movement made meanwhile cannot pile up and jerk
        // the view later.
        look_ = glm::vec2(0.0f);
        if (LookPad* pad = engine_.find_object_of_type<LookPad>();
            pad && pad->active_and_enabled()) {
            PointerEvent e = event_at(pad->object(), action_pointer);
            e.delta = pixels;
            pad->on_pointer_dragged(e);
        }
    }
    if (stick_changed_) {
        stick_changed_ = false;
        push_stick();
    }
}

void DesktopControls::start(DesktopAction action) {
    SceneObject* o = target(action);
    Held& h = holding_[static_cast<size_t>(action)];
    // Stored even when null, which makes the matching stop do nothing.
    h.object = o;
    if (!o) return;
    switch (kind_of(action)) {
    case Kind::click:
        if (Button* b = o->get<Button>()) {
            b->click();
        } else if (Toggle* t = o->get<Toggle>(); t && t->enabled && t->interactable) {
            t->set_on(!t->is_on());
        }
        break;
    case Kind::hold: {
        const PointerEvent e = event_at(*o, action_pointer);
        send(o, PointerHandler::press, true, [&](PointerHandler& p) { p.on_pointer_pressed(e); });
        break;
    }
    // The control's type decides how zoom is held: a slider goes to its maximum, a toggle on, a
    // button is clicked, and anything else gets messages through zoom_to.
    case Kind::zoom:
        if (Slider* s = o->get<Slider>(); s && s->enabled && s->interactable) {
            h.previous_value = s->value();
            s->set_value(s->max_value());
        } else if (Toggle* t = o->get<Toggle>(); t && t->enabled && t->interactable) {
            t->set_on(true);
        } else if (Button* b = o->get<Button>()) {
            b->click();
        } else {
            zoom_to(*o, 100.0f);
        }
        break;
    }
}

// The control's value is capped at zoom_full but the gun's is not: with a zoom_full of 60, a value
// of 100 sends 60 to the control and 100 to the gun.
void DesktopControls::zoom_to(SceneObject& control, float value) {
    if (!paths_.zoom_operation.empty())
        engine_.send_message(control, paths_.zoom_operation, std::min(value, paths_.zoom_full));
    if (SceneObject* gun = engine_.find_with_tag(WeaponZoom::tag))
        engine_.send_message(*gun, "fov_radial_slider_value", value);
}

void DesktopControls::stop(DesktopAction action) {
    Held& h = holding_[static_cast<size_t>(action)];
    SceneObject* o = h.object.get();
    h.object = ObjectHandle();
    if (!o) return;
    switch (kind_of(action)) {
    case Kind::click:
        break;
    case Kind::hold: {
        const PointerEvent e = event_at(*o, action_pointer);
        // Sent as a closing event, so a control hidden during the hold still gets its release.
        send(o, PointerHandler::press, false, [&](PointerHandler& p) { p.on_pointer_released(e); });
        break;
    }
    case Kind::zoom:
        if (Slider* s = o->get<Slider>(); s && s->enabled && s->interactable) {
            s->set_value(s->min_value());
        } else if (Toggle* t = o->get<Toggle>(); t && t->enabled && t->interactable) {
            t->set_on(false);
        } else if (Button* b = o->get<Button>()) {
            // A button has no off state to set, so a second click ends the zoom, and only while
            // the button is still shown.
            if (o->active_in_hierarchy()) b->click();
        } else {
            zoom_to(*o, 0.0f);
        }
        break;
    }
}

// The first push sends a press, later changes send drags, and a return to zero sends the release
// to the object that was pressed.
void DesktopControls::push_stick() {
    const bool pushed = stick_ != glm::vec2(0.0f);
    SceneObject* held = stick_object_.get();
    if (!pushed) {
        if (held) {
            const PointerEvent e = event_at(*held, stick_pointer);
            send(held, PointerHandler::press, false,
                 [&](PointerHandler& p) { p.on_pointer_released(e); });
        }
        stick_object_ = ObjectHandle();
        return;
    }
    TouchJoystick* joystick = engine_.find_object_of_type<TouchJoystick>();
    if (!joystick || !joystick->active_and_enabled()) return;
    SceneObject& o = joystick->object();
    const UiRect* rect = o.get<UiRect>();
    if (!rect) return;
    const ScreenRect r = rect->screen_rect();
    const float reach = joystick->radius > 0.0f ? joystick->radius : r.size().x * 0.5f;
    PointerEvent e = event_at(o, stick_pointer);
    // With a centre of (300, 400), a reach of 100 and a stick of (0.5, 0), the pointer lands at
    // (350, 400). The press position stays at the centre, so the offset between them is the
    // stick's deflection.
    e.position = r.centre() + stick_ * reach;
    e.press_position = r.centre();
    if (held != &o) {
        stick_object_ = &o;
        send(&o, PointerHandler::press, true, [&](PointerHandler& p) { p.on_pointer_pressed(e); });
    } else {
        send(&o, PointerHandler::drag, false, [&](PointerHandler& p) { p.on_pointer_dragged(e); });
    }
}

} // namespace th
