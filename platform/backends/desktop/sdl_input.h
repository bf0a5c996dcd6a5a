#pragma once
// Turns SDL's events into the game's input:
// - keys by their place on the keyboard, through the player's bindings (`KeyBindings`), into
//   `Input` as the keys the combat kit reads (by default WASD walk, Space jumps, C crouches, Q
//   and E switch weapons, R reloads, F fires; the arrows walk too unless an action is put on
//   them), repeats dropped; by default H takes a medic kit, G calls the air strike, B switches
//   auto fire and Tab switches weapons through the HUD's buttons (`DesktopControls`); Escape
//   always pauses; a key no action is on reaches `Input` as it is;
// - with the cursor free: the mouse's position (y flipped to the bottom-left origin, window
//   points scaled to the drawable's pixels) and buttons into `Input`, where the left button is
//   also touch 0, so the touch controls and the UI's buttons work with the mouse;
// - in mouse look: movement turns the view, the left button holds the fire action; the cursor's
//   own input is let go when mouse look starts;
// - in both: the right button holds the zoom action and the wheel switches weapons;
// - a game controller: left stick walks (the on-screen joystick), right stick looks, right
//   trigger fires, left trigger zooms, A jumps (Space), B crouches (C), X reloads (R), Y and the
//   right shoulder switch weapons, Start pauses, the pad's up calls the air strike and down
//   takes a medic kit;
// - fingers on a touch screen as touches (ids from 1 up, as they land; touch 0 is the mouse's).
// It also tells which way the player plays (`device`): the last of a finger, the mouse or a key,
// or the controller to be used, unless the device is held to one (`hold_device`).
#include "platform/backends/desktop/desktop_controls.h"
#include "platform/input/input_device.h"
#include "platform/input/key.h"
#include "platform/input/key_bindings.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <map>
#include <optional>

namespace th {

class SdlInput {
  public:
    /// Degrees of view per mouse point are the look area's per pixel times this.
    static constexpr float mouse_look_scale = 0.5f;
    /// Look pixels per second at a full push of the controller's right stick.
    static constexpr float stick_look_speed = 900.0f;
    /// Stick travel (0 to 1) that counts as centred.
    static constexpr float stick_dead_zone = 0.2f;

    explicit SdlInput(DesktopControls& controls) : controls_(controls) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// The game's key at this place on the keyboard, or Key::count for one the game has not.
    static Key key_of(SDL_Scancode code);
    /// The HUD's action a bound key works, if any.
    static std::optional<DesktopAction> desktop_action(KeyAction action);
    /// A point in window points (origin top left) as screen pixels from the bottom left.
    static glm::vec2 to_screen(glm::vec2 window_point, glm::ivec2 window_size,
                               glm::ivec2 drawable_size);

    /// Tells the window's size in points and in pixels (at start and whenever it changes).
    void set_sizes(glm::ivec2 window_size, glm::ivec2 drawable_size);
    /// Handles one event.
    void handle(const SDL_Event& event);
    /// Switches mouse look on or off; the held buttons of the mode left are let go. The cursor
    /// that comes back is put at `cursor_at` (screen pixels from the bottom left).
    void set_mouse_look(bool on, glm::vec2 cursor_at);
    void set_mouse_look(bool on) { set_mouse_look(on, glm::vec2(drawable_size_) * 0.5f); }
    /// A point in screen pixels (from the bottom left) as window points (from the top left).
    static glm::vec2 to_window(glm::vec2 screen_point, glm::ivec2 window_size,
                               glm::ivec2 drawable_size);
    bool mouse_look() const { return mouse_look_; }
    /// The continuous part of a frame: the controller's sticks, over `real_seconds`.
    void frame(float real_seconds);
    /// The way the player last played.
    InputDevice device() const { return device_; }
    /// Keeps the device at `device` whatever is used (the phone's layout on the desktop).
    void hold_device(InputDevice device) {
        device_ = device;
        device_held_ = true;
    }

  private:
    /// What a key held down was turned into.
    struct Pressed {
        Key key = Key::count;
        std::optional<DesktopAction> action;
    };
    void used(InputDevice d) {
        if (!device_held_) device_ = d;
    }
    void finger(const SDL_TouchFingerEvent& e, Uint32 type);
    void key(SDL_Scancode code, bool down);
    void action(DesktopAction a, bool down);
    void mouse_button(Uint8 button, bool down);
    void controller_button(Uint8 button, bool down);
    void trigger(DesktopAction action, float value, bool& held);
    void feed_key(Key key, bool down);

    DesktopControls& controls_;
    glm::ivec2 window_size_{1, 1};
    glm::ivec2 drawable_size_{1, 1};
    bool mouse_look_ = false;
    bool cursor_left_down_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    glm::vec2 left_stick_{0.0f};
    glm::vec2 right_stick_{0.0f};
    bool fire_trigger_ = false;
    bool zoom_trigger_ = false;
    InputDevice device_ = InputDevice::mouse_keys;
    bool device_held_ = false;
    /// Touch ids of the fingers down, by SDL's finger id.
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_Scancode, Pressed> held_keys_;
    int next_finger_ = 1;
};

} // namespace th
