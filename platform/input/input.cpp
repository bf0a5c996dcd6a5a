/*
 * Turns input events into a steady picture of touches, mouse, keys and axes for each frame. feed()
 * only queues an event; update(), run by the frame hook, ends the previous frame's one-frame
 * flags, applies queued events in order and then moves the axes. The getters read the resulting
 * state, so what they return stays the same between updates. Everything lives in one process-wide
 * State, reached through live(), which clears it and installs the hook whenever a running engine
 * has none yet.
 */
#include "platform/input/input.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/frame_start_hook.h"
#include "platform/input/input_recorder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace th {

namespace {

struct Axis {
    std::string name;
    AxisKeys keys;
    float value = 0.0f;
};

struct State {
    FrameStartHook hook;
    // The engine frame update() last handled; -1 means none, so the first update after a clear is
    // not skipped.
    int64_t applied_frame = -1;
    std::vector<InputEvent> queue;
    bool touch_from_mouse = false;
    std::vector<Touch> touches;
    glm::vec2 mouse_position{0.0f};
    glm::vec2 mouse_delta{0.0f};
    bool mouse_present = false;
    std::array<bool, mouse_button_count> mouse_held{}, mouse_pressed{}, mouse_released{};
    std::array<bool, key_count> key_held{}, key_down{}, key_up{};
    std::vector<Axis> axes;
    // Names already reported as missing, so that an axis read every frame logs its error once.
    std::vector<std::string> unknown_axes;
};

State& state() {
    static State s;
    return s;
}

void default_axes(State& s) {
    s.axes.clear();
    s.axes.push_back({"Horizontal", {{Key::a, Key::left}, {Key::d, Key::right}}});
    s.axes.push_back({"Vertical", {{Key::s, Key::down}, {Key::w, Key::up}}});
}

// Puts back everything but the hook, which live() and reset() handle themselves.
void clear(State& s) {
    s.applied_frame = -1;
    s.queue.clear();
    s.touch_from_mouse = false;
    s.touches.clear();
    s.mouse_position = s.mouse_delta = glm::vec2(0.0f);
    s.mouse_present = false;
    s.mouse_held = s.mouse_pressed = s.mouse_released = {};
    s.key_held = s.key_down = s.key_up = {};
    default_axes(s);
    s.unknown_axes.clear();
}

// The state of the running engine: a new engine starts clean, with the frame hook on it.
State& live() {
    State& s = state();
    // The hook's link expires with its engine, so a missing hook marks a new one. Events fed and
    // axes defined before that engine existed are dropped here.
    if (Engine::exists() && !s.hook.installed()) {
        clear(s);
        s.hook.install(Engine::current(), [] { Input::update(); });
    }
    // Without an engine clear() may not have run yet, so the default axes are filled in here.
    if (s.axes.empty()) default_axes(s);
    return s;
}

Touch* find(State& s, int id) {
    for (Touch& t : s.touches)
        if (t.id == id) return &t;
    return nullptr;
}

// The frame before is over: one-frame flags drop, finished touches go, the rest stand still.
void roll_over(State& s) {
    // Finished touches have to go before the loop below sets phases, or they would turn stationary
    // and never leave the list. Each one is thus visible for the one frame in which it ended.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::stationary;
        t.delta = glm::vec2(0.0f);
    }
    s.mouse_delta = glm::vec2(0.0f);
    s.mouse_pressed = s.mouse_released = {};
    s.key_down = s.key_up = {};
}

// Which fingers, buttons and keys changed between held and free in this batch of events.
struct Flips {
    std::vector<int> touches;
    std::array<bool, mouse_button_count> buttons{};
    std::array<bool, key_count> keys{};
    bool touch(int id) const {
        return std::find(touches.begin(), touches.end(), id) != touches.end();
    }
};

void finger_down(State& s, int id, glm::vec2 at) {
    // A second down for a finger still on the list counts as a move, so an id is not listed twice.
    if (Touch* t = find(s, id)) {
        t->delta += at - t->position;
        t->position = at;
        if (t->phase != TouchPhase::began) t->phase = TouchPhase::moved;
        return;
    }
    s.touches.push_back(Touch{id, TouchPhase::began, at, glm::vec2(0.0f)});
}

void finger_moved(State& s, int id, glm::vec2 at) {
    Touch* t = find(s, id);
    if (!t || t->phase == TouchPhase::ended || t->phase == TouchPhase::cancelled) return;
    if (at == t->position) return;
    t->delta += at - t->position;
    t->position = at;
    // A finger that lands and slides in the same frame stays began, with the slide kept in delta,
    // so its start is not missed.
    if (t->phase != TouchPhase::began) t->phase = TouchPhase::moved;
}

// Applies one event; false when it must wait for the next frame.
bool apply(State& s, const InputEvent& e, Flips& flips) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::touch_down: {
        // A finger lifted in this batch has to show its ended phase for a frame before the same id
        // can begin again.
        if (flips.touch(e.touch_id)) return false;
        flips.touches.push_back(e.touch_id);
        finger_down(s, e.touch_id, e.position);
        return true;
    }
    case K::touch_up:
    case K::touch_cancel: {
        Touch* t = find(s, e.touch_id);
        // An up or cancel for an unknown finger is used up without effect, so it does not hold
        // back the events behind it.
        if (!t) return true;
        if (flips.touch(e.touch_id)) return false;
        flips.touches.push_back(e.touch_id);
        t->phase = e.kind == K::touch_up ? TouchPhase::ended : TouchPhase::cancelled;
        return true;
    }
    case K::touch_move:
        finger_moved(s, e.touch_id, e.position);
        return true;
    case K::mouse_move:
        s.mouse_present = true;
        s.mouse_delta += e.position - s.mouse_position;
        s.mouse_position = e.position;
        if (s.touch_from_mouse && s.mouse_held[0]) finger_moved(s, 0, e.position);
        return true;
    case K::mouse_down:
    case K::mouse_up: {
        const int b = static_cast<int>(e.button);
        if (b < 0 || b >= mouse_button_count) return true;
        const bool down = e.kind == K::mouse_down;
        // Tested before the flips, so a repeated event is dropped instead of making the queue
        // wait.
        if (s.mouse_held[b] == down) return true;
        if (flips.buttons[b]) return false;
        flips.buttons[b] = true;
        s.mouse_present = true;
        s.mouse_held[b] = down;
        (down ? s.mouse_pressed : s.mouse_released)[b] = true;
        // The left button plays the finger with id 0. It lands where the last mouse_move left the
        // pointer, as the position in the button event is not read.
        if (s.touch_from_mouse && e.button == MouseButton::left) {
            if (down)
                finger_down(s, 0, s.mouse_position);
            else if (Touch* t = find(s, 0))
                t->phase = TouchPhase::ended;
        }
        return true;
    }
    case K::key_down:
    case K::key_up: {
        const int k = static_cast<int>(e.key);
        if (k < 0 || k >= key_count) return true;
        const bool down = e.kind == K::key_down;
        if (s.key_held[k] == down) return true; // key repeat
        // A key pressed and released within one frame keeps its release for the next, so both
        // key_down() and key_up() get a frame in which they are true.
        if (flips.keys[k]) return false;
        flips.keys[k] = true;
        s.key_held[k] = down;
        (down ? s.key_down : s.key_up)[k] = true;
        return true;
    }
    }
    return true;
}

bool any_held(const State& s, const std::vector<Key>& keys) {
    for (Key k : keys) {
        const int i = static_cast<int>(k);
        if (i >= 0 && i < key_count && s.key_held[i]) return true;
    }
    return false;
}

// Keys of both directions held together cancel out to 0.
float raw_value(const State& s, const Axis& a) {
    return (any_held(s, a.keys.positive) ? 1.0f : 0.0f) -
           (any_held(s, a.keys.negative) ? 1.0f : 0.0f);
}

void follow_keys(State& s, float dt) {
    for (Axis& a : s.axes) {
        const float target = raw_value(s, a);
        if (a.keys.rate <= 0.0f) {
            a.value = target;
            continue;
        }
        // With snap, reversing direction starts from 0: a value of -0.8 with the positive key now
        // held drops to 0 and climbs from there, instead of first working its way back.
        if (a.keys.snap && target != 0.0f && a.value * target < 0.0f) a.value = 0.0f;
        const float step = a.keys.rate * dt;
        // Landing on the target when it is within one step prevents overshoot. With a rate of 3
        // and frames of 0.1 s the value goes 0, 0.3, 0.6, 0.9, 1.
        if (std::abs(target - a.value) <= step)
            a.value = target;
        else
            a.value += target > a.value ? step : -step;
    }
}

const Axis* find_axis(State& s, std::string_view name) {
    for (const Axis& a : s.axes)
        if (a.name == name) return &a;
    if (std::find(s.unknown_axes.begin(), s.unknown_axes.end(), name) == s.unknown_axes.end()) {
        s.unknown_axes.emplace_back(name);
        log_error("input: there is no axis named '{}'; it reads 0", name);
    }
    return nullptr;
}

bool in_range(int i, int n) {
    return i >= 0 && i < n;
}

} // namespace

void Input::feed(const InputEvent& event) {
    InputRecorder::note(event);
    live().queue.push_back(event);
}

void Input::set_touch_from_mouse(bool on) {
    live().touch_from_mouse = on;
}
bool Input::touch_from_mouse() {
    return live().touch_from_mouse;
}

const std::vector<Touch>& Input::touches() {
    return live().touches;
}
int Input::touch_count() {
    return static_cast<int>(live().touches.size());
}

Touch Input::touch(int index) {
    const State& s = live();
    if (!in_range(index, static_cast<int>(s.touches.size()))) {
        log_error("input: no touch at index {} ({} this frame)", index, s.touches.size());
        return {};
    }
    return s.touches[index];
}

// The pointer leads into the touch list, which the next update() changes, so it must not be kept
// across frames.
const Touch* Input::find_touch(int id) {
    return find(live(), id);
}

glm::vec2 Input::mouse_position() {
    return live().mouse_position;
}
glm::vec2 Input::mouse_delta() {
    return live().mouse_delta;
}
bool Input::mouse_present() {
    return live().mouse_present;
}

bool Input::mouse_held(MouseButton b) {
    const int i = static_cast<int>(b);
    // The range test comes first, so a button value outside the array reads as not held instead of
    // indexing past it.
    return in_range(i, mouse_button_count) && live().mouse_held[i];
}
bool Input::mouse_pressed(MouseButton b) {
    const int i = static_cast<int>(b);
    return in_range(i, mouse_button_count) && live().mouse_pressed[i];
}
bool Input::mouse_released(MouseButton b) {
    const int i = static_cast<int>(b);
    return in_range(i, mouse_button_count) && live().mouse_released[i];
}

bool Input::key_held(Key k) {
    const int i = static_cast<int>(k);
    return in_range(i, key_count) && live().key_held[i];
}
bool Input::key_down(Key k) {
    const int i = static_cast<int>(k);
    return in_range(i, key_count) && live().key_down[i];
}
bool Input::key_up(Key k) {
    const int i = static_cast<int>(k);
    return in_range(i, key_count) && live().key_up[i];
}

float Input::axis(std::string_view name) {
    const Axis* a = find_axis(live(), name);
    return a ? a->value : 0.0f;
}

// Reads the held keys directly, so it jumps between -1, 0 and 1 without the gradual approach of
// axis().
float Input::axis_raw(std::string_view name) {
    State& s = live();
    const Axis* a = find_axis(s, name);
    return a ? raw_value(s, *a) : 0.0f;
}

void Input::define_axis(std::string name, AxisKeys keys) {
    State& s = live();
    for (Axis& a : s.axes)
        if (a.name == name) {
            // The current value is kept, so a redefined axis carries on from where it stands.
            a.keys = std::move(keys);
            return;
        }
    s.axes.push_back({std::move(name), std::move(keys)});
}

void Input::update() {
    State& s = live();
    if (!Engine::exists()) return;
    const Engine& engine = Engine::current();
    // A second call in the same frame would clear the one-frame flags before anyone had read them
    // all.
    if (engine.frame() == s.applied_frame) return;
    s.applied_frame = engine.frame();
    roll_over(s);
    // Starts empty each frame, so the first waiting event can always be applied and the queue
    // cannot get stuck.
    Flips flips;
    size_t done = 0;
    // Stops at the first event that must wait, which keeps the order. For A down, A up, B down,
    // this frame takes A down; the next takes A up and B down.
    while (done < s.queue.size() && apply(s, s.queue[done], flips))
        ++done;
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(done));
    // Runs after the events, so a key pressed this frame already moves its axis. Unscaled time
    // keeps the axes moving while the game is frozen.
    follow_keys(s, engine.unscaled_delta());
}

void Input::reset() {
    // Uses state() rather than live(), which could install a hook first. The next call through
    // live() with a running engine puts the hook back.
    State& s = state();
    s.hook.remove();
    clear(s);
}

} // namespace th
