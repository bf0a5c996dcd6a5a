/*
 * Turns the frame's touches and mouse state into samples, hit-tests each against the UI and then
 * the world, and sends handlers what changed since the last frame. One Pointer per id lives
 * between frames and refers to objects by handle, so each use must allow for null. Each sample
 * goes through handle, which calls finish when the pointer comes up; pointers without a sample are
 * finished as cancelled and dropped.
 */
#include "platform/input/pointer_dispatcher.h"

#include "platform/app/camera.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_layout.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <climits>

namespace th {

namespace {

using Interest = PointerHandler::Interest;

bool listening(Component& c, PointerHandler& h, Interest interest) {
    if (!(h.pointer_interest() & interest) || !h.takes_pointer()) return false;
    if (Behaviour* b = c.as_behaviour()) return b->active_and_enabled();
    return true;
}

bool has_handler(const SceneObject& o, Interest interest) {
    for (const auto& c : o.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && listening(*c, *h, interest))
            return true;
    return false;
}

// Objects whose handlers are all disabled or passing are stepped over, so the event falls through
// to an ancestor; starting from null gives null.
SceneObject* nearest(SceneObject* from, Interest interest) {
    for (SceneObject* o = from; o; o = o->parent())
        if (has_handler(*o, interest)) return o;
    return nullptr;
}

// Sends to every listening handler on the object. Events that open something (pressed, entered,
// drag began) need the object active; closing ones reach it even if it was hidden meanwhile, so
// controls never stay stuck held or highlighted.
template <class F> void send(const ObjectHandle& target, Interest interest, bool opening, F&& fn) {
    SceneObject* o = target.get();
    if (!o || (opening && !o->active_in_hierarchy())) return;
    // Gathered before any call, so a handler that adds components does not upset the walk over
    // them; the handle is then tested before each call because an earlier handler may have
    // destroyed the object.
    std::vector<PointerHandler*> handlers;
    for (const auto& c : o->components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (!h || !(h->pointer_interest() & interest)) continue;
        if (Behaviour* b = c->as_behaviour(); b && !b->active_and_enabled()) continue;
        // Asked only for opening events, so a control that stops taking pointers while held still
        // hears its release.
        if (opening && !h->takes_pointer()) continue;
        handlers.push_back(h);
    }
    for (PointerHandler* h : handlers)
        if (target) fn(*h);
}

} // namespace

PointerDispatcher::PointerDispatcher(Engine& engine) : engine_(&engine) {
    hook_.install(engine, [this] { dispatch(); });
}

SceneObject* PointerDispatcher::over(int pointer_id) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointer_id) return p.last_hit.get();
    return nullptr;
}

// The reference lasts only until another pointer is added, which may move the vector; dispatch
// finishes with one before fetching the next.
PointerDispatcher::Pointer& PointerDispatcher::pointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back(Pointer{});
    pointers_.back().id = id;
    return pointers_.back();
}

void PointerDispatcher::dispatch() {
    if (engine_->frame() == dispatched_frame_) return;
    // Stored before anything is sent, so a handler that calls dispatch again returns at once.
    dispatched_frame_ = engine_->frame();
    Input::update();

    std::vector<Sample> samples;
    for (const Touch& t : Input::touches()) {
        Sample s;
        s.id = t.id;
        s.position = t.position;
        s.delta = t.delta;
        s.went_down = t.phase == TouchPhase::began;
        s.came_up = t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled;
        s.cancelled = t.phase == TouchPhase::cancelled;
        // A finger leaves the screen as it comes up, so its exit is sent at once; the mouse stays
        // over its object.
        s.lifts = true;
        samples.push_back(s);
    }
    // With touch from mouse on, the left button already arrives as touch 0, and a mouse sample
    // would report it twice.
    if (Input::mouse_present() && !Input::touch_from_mouse()) {
        Sample s;
        s.id = PointerEvent::mouse;
        s.position = Input::mouse_position();
        s.delta = Input::mouse_delta();
        s.went_down = Input::mouse_pressed(MouseButton::left);
        s.came_up = Input::mouse_released(MouseButton::left);
        samples.push_back(s);
    }

    for (Pointer& p : pointers_)
        p.seen = false;
    if (!samples.empty()) {
        const std::vector<UiNode> layout = UiLayout::lay_out();
        for (const Sample& s : samples) {
            Hit hit{UiLayout::hit(layout, s.position)};
            if (!hit.object) hit = hit_world(s.position);
            Pointer& p = pointer(s.id);
            p.seen = true;
            handle(p, s, hit);
        }
    }
    // A pointer that vanished without coming up (input reset, a new scene's input) is cancelled.
    for (Pointer& p : pointers_) {
        // A touch that ended last frame also lands here: it is no longer down and is over nothing,
        // so no event is sent and only its entry goes.
        if (p.seen) continue;
        PointerEvent e;
        e.pointer_id = p.id;
        e.press_position = p.press_position;
        finish(p, e, true, nullptr);
        send(p.over, PointerHandler::over, false,
             [&](PointerHandler& h) { h.on_pointer_exited(e); });
        p.over.reset();
        p.id = INT32_MIN;
    }
    std::erase_if(pointers_, [](const Pointer& p) { return p.id == INT32_MIN; });
}

PointerDispatcher::Hit PointerDispatcher::hit_world(glm::vec2 screen_point) const {
    if (!hit_colliders) return {};
    const Camera* camera = Camera::main();
    if (!camera) return {};
    const std::optional<RaycastHit> h =
        Physics::raycast(camera->screen_point_to_ray(screen_point.x, screen_point.y),
                         camera->far_clip, collider_mask);
    if (!h) return {};
    return {h->object, h->point};
}

void PointerDispatcher::handle(Pointer& p, const Sample& s, const Hit& found) {
    SceneObject* hit = found.object;
    PointerEvent e;
    e.pointer_id = s.id;
    e.position = s.position;
    e.delta = s.delta;
    e.over = hit;
    e.world_point = found.world_point;
    p.last_hit = ObjectHandle(hit);

    SceneObject* over_now = nearest(hit, PointerHandler::over);
    if (over_now != p.over.get()) {
        send(p.over, PointerHandler::over, false,
             [&](PointerHandler& h) { h.on_pointer_exited(e); });
        p.over = ObjectHandle(over_now);
        send(p.over, PointerHandler::over, true,
             [&](PointerHandler& h) { h.on_pointer_entered(e); });
    }

    if (s.went_down) {
        p.down = true;
        p.press_hit = ObjectHandle(hit);
        p.pressed = ObjectHandle(nearest(hit, PointerHandler::press));
        p.dragged.reset();
        p.dragging = false;
        p.may_click = true;
        p.press_position = s.position;
        e.press_position = s.position;
        send(p.pressed, PointerHandler::press, true,
             [&](PointerHandler& h) { h.on_pointer_pressed(e); });
    }
    e.press_position = p.press_position;

    // Measured from the press point, so slow movement adds up: with a threshold of 10, a press at
    // (100, 100) does not drag at (106, 107), about 9.2 pixels away, but does at (106, 108),
    // exactly 10.
    if (p.down && !p.dragging && glm::distance(s.position, p.press_position) >= drag_threshold) {
        // Searched from the object first hit by the press, not the one now under the pointer; with
        // no drag handler there, the press can still click however far it moves.
        if (SceneObject* d = nearest(p.press_hit.get(), PointerHandler::drag)) {
            p.dragging = true;
            p.dragged = ObjectHandle(d);
            if (p.dragged != p.pressed) p.may_click = false;
            send(p.dragged, PointerHandler::drag, true,
                 [&](PointerHandler& h) { h.on_drag_began(e); });
        }
    }
    // Not an else: the frame that begins a drag also sends its first dragged event, so that
    // frame's movement is not lost.
    if (p.dragging && s.delta != glm::vec2(0.0f))
        send(p.dragged, PointerHandler::drag, false,
             [&](PointerHandler& h) { h.on_pointer_dragged(e); });

    if (s.came_up) finish(p, e, s.cancelled, hit);
    if (s.came_up && s.lifts) {
        send(p.over, PointerHandler::over, false,
             [&](PointerHandler& h) { h.on_pointer_exited(e); });
        p.over.reset();
    }
}

void PointerDispatcher::finish(Pointer& p, const PointerEvent& e, bool cancelled,
                               SceneObject* hit) {
    if (!p.down) return;
    p.down = false;
    send(p.pressed, PointerHandler::press, false,
         [&](PointerHandler& h) { h.on_pointer_released(e); });
    // The pointer may have moved to another child of the same button, so handler objects are
    // compared, not hits; the test of pressed keeps a press and lift over nothing from matching
    // null with null.
    if (p.may_click && !cancelled && p.pressed &&
        nearest(hit, PointerHandler::press) == p.pressed.get())
        send(p.pressed, PointerHandler::press, true,
             [&](PointerHandler& h) { h.on_pointer_clicked(e); });
    if (p.dragging)
        send(p.dragged, PointerHandler::drag, false,
             [&](PointerHandler& h) { h.on_drag_ended(e); });
    p.pressed.reset();
    p.press_hit.reset();
    p.dragged.reset();
    p.dragging = false;
    p.may_click = false;
}

} // namespace th
