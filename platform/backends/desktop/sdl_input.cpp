/*
 * Every SDL event enters through `handle`, which passes it on by one of two ways: into `Input` as
 * keys, mouse and touches, or into `DesktopControls` as actions, look and movement. What is held
 * (keys, fingers, triggers, the cursor's left button) is remembered, so that a release ends what
 * its press began. Stick positions are only stored when they arrive; `frame` turns them into
 * walking and looking. `set_sizes` has to come before events with positions, since both sizes
 * start at 1 by 1 and every place is scaled by them.
 */
#include "platform/backends/desktop/sdl_input.h"

#include "platform/input/input.h"
#include "platform/input/key_bindings.h"

#include <cmath>

namespace th {

namespace {

float stick_axis(Sint16 v) {
    // Sint16 reaches -32768, which divided by 32767 falls just below -1, so the result is clamped.
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

/// The stick's vector with its dead zone cut out and its length rescaled to reach 1.
glm::vec2 shaped(glm::vec2 v) {
    const float len = glm::length(v);
    // This also catches a length of 0, which the division at the end could not take.
    if (len < SdlInput::stick_dead_zone) return glm::vec2(0.0f);
    // Travel starts from 0 at the rim of the dead zone, so there is no jump: a push of 0.6 gives
    // (0.6 - 0.2) / 0.8 = 0.5. A corner such as (1, 1) is longer than 1 and is capped.
    const float scaled =
        std::min(1.0f, (len - SdlInput::stick_dead_zone) / (1.0f - SdlInput::stick_dead_zone));
    return v / len * scaled;
}

} // namespace

// The map owns the controllers that `handle` opened, so this has to run while SDL's controller
// subsystem is still up.
SdlInput::~SdlInput() {
    for (auto& [id, c] : controllers_)
        SDL_GameControllerClose(c);
}

Key SdlInput::key_of(SDL_Scancode code) {
    // The offset carries over only while `Key` lists its letters and digits unbroken and in SDL's
    // order: D is A + 3 in both.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::a) + (code - SDL_SCANCODE_A));
    // SDL places 0 after 9, so 0 is outside this range and has its own case below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::digit_1) + (code - SDL_SCANCODE_1));
    switch (code) {
    case SDL_SCANCODE_0:
        return Key::digit_0;
    case SDL_SCANCODE_LEFT:
        return Key::left;
    case SDL_SCANCODE_RIGHT:
        return Key::right;
    case SDL_SCANCODE_UP:
        return Key::up;
    case SDL_SCANCODE_DOWN:
        return Key::down;
    case SDL_SCANCODE_SPACE:
        return Key::space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::enter;
    case SDL_SCANCODE_ESCAPE:
        return Key::escape;
    case SDL_SCANCODE_TAB:
        return Key::tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::backspace;
    case SDL_SCANCODE_LSHIFT:
        return Key::left_shift;
    case SDL_SCANCODE_RSHIFT:
        return Key::right_shift;
    case SDL_SCANCODE_LCTRL:
        return Key::left_ctrl;
    case SDL_SCANCODE_RCTRL:
        return Key::right_ctrl;
    case SDL_SCANCODE_LALT:
        return Key::left_alt;
    case SDL_SCANCODE_RALT:
        return Key::right_alt;
    default:
        return Key::count;
    }
}

glm::vec2 SdlInput::to_screen(glm::vec2 p, glm::ivec2 window_size, glm::ivec2 drawable_size) {
    // At least 1, so a window of no size does not divide by zero. With a window of 800x600 and a
    // drawable of 1600x1200, (100, 50) becomes (200, 1200 - 100) = (200, 1100).
    const glm::vec2 w = glm::max(glm::vec2(window_size), glm::vec2(1.0f));
    const glm::vec2 d(drawable_size);
    const glm::vec2 scale = d / w;
    return {p.x * scale.x, d.y - p.y * scale.y};
}

glm::vec2 SdlInput::to_window(glm::vec2 p, glm::ivec2 window_size, glm::ivec2 drawable_size) {
    const glm::vec2 d = glm::max(glm::vec2(drawable_size), glm::vec2(1.0f));
    const glm::vec2 scale = glm::vec2(window_size) / d;
    // The flip comes before the scaling because `d.y` is in pixels: with the sizes 800x600 and
    // 1600x1200, (200, 1100) goes back to (100, 50).
    return {p.x * scale.x, (d.y - p.y) * scale.y};
}

void SdlInput::set_sizes(glm::ivec2 window_size, glm::ivec2 drawable_size) {
    window_size_ = window_size;
    drawable_size_ = drawable_size;
}

void SdlInput::feed_key(Key k, bool down) {
    // Key::count stands for no key, so callers can pass on an unknown or silenced key without a
    // check.
    if (k == Key::count) return;
    Input::feed(
        InputEvent::keyboard(down ? InputEvent::Kind::key_down : InputEvent::Kind::key_up, k));
}

void SdlInput::action(DesktopAction a, bool down) {
    if (down)
        controls_.press(a);
    else
        controls_.release(a);
}

std::optional<DesktopAction> SdlInput::desktop_action(KeyAction a) {
    switch (a) {
    case KeyAction::switch_weapon:
        return DesktopAction::next_weapon;
    case KeyAction::medic:
        return DesktopAction::medic;
    case KeyAction::air_strike:
        return DesktopAction::air_strike;
    case KeyAction::auto_fire:
        return DesktopAction::auto_fire;
    default:
        return std::nullopt;
    }
}

void SdlInput::key(SDL_Scancode code, bool down) {
    const Key pressed = key_of(code);
    if (down) {
        // What a key does is fixed when it goes down, so letting it go ends the same thing even
        // if its binding changed in between.
        Pressed what{pressed, std::nullopt};
        // Asked before Escape and the bindings, so while a key is being chosen even Escape arrives
        // without pausing.
        if (KeyBindings::listening()) {
            // The settings are choosing a key: it reaches them as it is.
        } else if (code == SDL_SCANCODE_ESCAPE) {
            // Tested ahead of the bindings, so none can take pause away. Escape still reaches
            // `Input` as a key too.
            what.action = DesktopAction::pause;
        } else if (const auto bound = KeyBindings::action_at(pressed)) {
            // A bound key can do both: feed the game key of its action and work a HUD action.
            what.key = KeyBindings::info(*bound).game_key;
            what.action = desktop_action(*bound);
        } else if (KeyBindings::is_game_key(pressed)) {
            // Its action is on another key now.
            what.key = Key::count;
        }
        held_keys_[code] = what;
        feed_key(what.key, true);
        if (what.action) action(*what.action, true);
        return;
    }
    const auto it = held_keys_.find(code);
    // A release whose press was not seen here has nothing to end.
    if (it == held_keys_.end()) return;
    const Pressed what = it->second;
    held_keys_.erase(it);
    feed_key(what.key, false);
    if (what.action) action(*what.action, false);
}

void SdlInput::mouse_button(Uint8 button, bool down) {
    // Zoom comes before the split by mode; with the cursor free the same button goes on to `Input`
    // as well.
    if (button == SDL_BUTTON_RIGHT) action(DesktopAction::zoom, down);
    if (mouse_look_) {
        if (button == SDL_BUTTON_LEFT) action(DesktopAction::fire, down);
        return;
    }
    MouseButton b;
    switch (button) {
    case SDL_BUTTON_LEFT:
        b = MouseButton::left;
        break;
    case SDL_BUTTON_RIGHT:
        b = MouseButton::right;
        break;
    case SDL_BUTTON_MIDDLE:
        b = MouseButton::middle;
        break;
    default:
        return;
    }
    // Remembered so that `set_mouse_look` can lift this press if the mode changes before the
    // button does.
    if (b == MouseButton::left) cursor_left_down_ = down;
    Input::feed(
        InputEvent::mouse(down ? InputEvent::Kind::mouse_down : InputEvent::Kind::mouse_up, b));
}

void SdlInput::set_mouse_look(bool on, glm::vec2 cursor_at) {
    // Asking for the current mode again must not move the cursor or let anything go.
    if (on == mouse_look_) return;
    mouse_look_ = on;
    if (on) {
        // A finger (the left button) still down from the cursor would stay on the screen.
        if (cursor_left_down_) {
            Input::feed(InputEvent::mouse(InputEvent::Kind::mouse_up, MouseButton::left));
            cursor_left_down_ = false;
        }
    } else {
        // From here the left button's release goes to `Input` as the cursor's, so it could no
        // longer end the fire action.
        controls_.release(DesktopAction::fire);
    }
    // Relative mode ends before the warp below, because SDL hides the cursor while it is on.
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    if (!on) {
        // SDL warps to whole points, so the place is rounded first and `Input` is told the rounded
        // one. At three pixels a point, x = 1000 becomes point 333, and `Input` gets 999.
        const glm::ivec2 at =
            glm::ivec2(glm::round(to_window(cursor_at, window_size_, drawable_size_)));
        if (SDL_Window* w = SDL_GetMouseFocus()) SDL_WarpMouseInWindow(w, at.x, at.y);
        Input::feed(
            InputEvent::mouse_moved(to_screen(glm::vec2(at), window_size_, drawable_size_)));
    }
}

void SdlInput::controller_button(Uint8 button, bool down) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        // These buttons feed the game's keys directly, not through `key`, so the player's key
        // bindings do not change them.
        feed_key(Key::space, down);
        return;
    case SDL_CONTROLLER_BUTTON_B:
        feed_key(Key::c, down);
        return;
    case SDL_CONTROLLER_BUTTON_X:
        feed_key(Key::r, down);
        return;
    default:
        break;
    }
    switch (button) {
    case SDL_CONTROLLER_BUTTON_Y:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        action(DesktopAction::next_weapon, down);
        break;
    case SDL_CONTROLLER_BUTTON_START:
        action(DesktopAction::pause, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        action(DesktopAction::air_strike, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        action(DesktopAction::medic, down);
        break;
    default:
        break;
    }
}

void SdlInput::trigger(DesktopAction a, float value, bool& held) {
    // Some slack between pressing and letting go, so a trigger resting half way does not chatter.
    if (!held && value > 0.5f) {
        held = true;
        action(a, true);
    } else if (held && value < 0.3f) {
        held = false;
        action(a, false);
    }
}

void SdlInput::finger(const SDL_TouchFingerEvent& e, Uint32 type) {
    used(InputDevice::touch);
    // SDL gives fingers in fractions of the window, from its top left.
    const glm::vec2 at(e.x * static_cast<float>(drawable_size_.x),
                       (1.0f - e.y) * static_cast<float>(drawable_size_.y));
    using K = InputEvent::Kind;
    if (type == SDL_FINGERDOWN) {
        // A second landing of a finger already down would give it a new id and leave the old touch
        // without its lift.
        if (fingers_.contains(e.fingerId)) return;
        const int id = next_finger_++;
        fingers_[e.fingerId] = id;
        Input::feed(InputEvent::touch(K::touch_down, id, at));
        return;
    }
    auto it = fingers_.find(e.fingerId);
    if (it == fingers_.end()) return;
    if (type == SDL_FINGERMOTION) {
        Input::feed(InputEvent::touch(K::touch_move, it->second, at));
        return;
    }
    Input::feed(InputEvent::touch(K::touch_up, it->second, at));
    fingers_.erase(it);
    // Ids start over only when no finger is left, so none is shared: with 1 and 2 down and 1
    // lifted, the next finger is 3.
    if (fingers_.empty()) next_finger_ = 1;
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(e.tfinger, e.type);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!e.key.repeat) {
            used(InputDevice::mouse_keys);
            key(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
        }
        break;
    case SDL_MOUSEMOTION:
        // SDL can also report a finger as a mouse; `finger` has handled it already, and it would
        // count twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        // A mouse that moves by itself (a nudge of the desk) does not take the touch layout away;
        // a click or a key does.
        if (mouse_look_ || e.motion.state != 0) used(InputDevice::mouse_keys);
        // SDL's y grows downwards, so it is negated: 10 right and 4 down at a scale of 0.5 looks
        // by (5, -2).
        if (mouse_look_)
            controls_.look(
                glm::vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)) *
                mouse_look_scale);
        else
            Input::feed(InputEvent::mouse_moved(
                to_screen(glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                          window_size_, drawable_size_)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        used(InputDevice::mouse_keys);
        // The place goes first, so that the button acts where the event happened even if no motion
        // came before it.
        if (!mouse_look_)
            Input::feed(InputEvent::mouse_moved(
                to_screen(glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                          window_size_, drawable_size_)));
        mouse_button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        // Each notch is a tap of the switch.
        if (e.wheel.y != 0) {
            used(InputDevice::mouse_keys);
            // Let go at once, as a wheel has no release event. One event is one tap, whichever way
            // and however far it turned.
            controls_.press(DesktopAction::next_weapon);
            controls_.release(DesktopAction::next_weapon);
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here but an instance id when a controller is removed, so the
        // map is keyed by the instance id. A controller that fails to open is left out.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
            // An unplugged controller sends no last events, so its sticks and triggers would
            // otherwise stay as they were.
            left_stick_ = right_stick_ = glm::vec2(0.0f);
            controls_.move(glm::vec2(0.0f));
            // Only if the trigger holds it, so that unplugging does not end a fire held by the
            // mouse alone.
            if (fire_trigger_) controls_.release(DesktopAction::fire);
            if (zoom_trigger_) controls_.release(DesktopAction::zoom);
            fire_trigger_ = zoom_trigger_ = false;
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        const float v = stick_axis(e.caxis.value);
        // The small drift of a resting stick must not switch the player's device.
        if (std::abs(v) > stick_dead_zone) used(InputDevice::controller);
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            left_stick_.x = v;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL counts a stick pushed down as positive; the game's y points up.
            left_stick_.y = -v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            right_stick_.x = v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            right_stick_.y = -v;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            trigger(DesktopAction::fire, v, fire_trigger_);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            trigger(DesktopAction::zoom, v, zoom_trigger_);
            break;
        default:
            break;
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        used(InputDevice::controller);
        controller_button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    default:
        break;
    }
}

void SdlInput::frame(float real_seconds) {
    // Sent even when the stick is centred, since that zero is what stops the walk.
    controls_.move(shaped(left_stick_));
    const glm::vec2 look = shaped(right_stick_);
    // Scaled by time, so the turn does not depend on the frame rate: a shaped push of 0.5 over
    // 0.02 s looks by 0.5 * 900 * 0.02 = 9 pixels.
    if (look != glm::vec2(0.0f)) controls_.look(look * stick_look_speed * real_seconds);
}

} // namespace th
