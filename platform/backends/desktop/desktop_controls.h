#pragma once
// What the mouse, the keyboard and a game controller do in the game beyond raw input, sent the
// way the on-screen controls send it, so the desktop and the touch screen share one path:
// - actions name UI elements by their scene paths (`ControlPaths`, the first shown one of each
//   list is used): a click action clicks its button (or flips its toggle); the fire action holds
//   its element down with a pointer of its own (the fire button's trigger fires while held); the
//   zoom action pulls its slider to the end while held (a button is clicked on press and again on
//   release, a toggle is on while held); a zoom control of the game's own is sent
//   `zoom_operation` with the value (0 to `zoom_full`) and the gun (the object tagged "gun") the
//   kit's "fov_radial_slider_value", as the game's radial slider does;
// - looking turns the view through the look area's drag handler (`LookPad`);
// - the controller's stick pushes the on-screen joystick (`TouchJoystick`) with a pointer of its
//   own, so its knob follows.
// Everything is delivered at the start of the next frame, where pointer events are.
//
// Mouse look: the mouse turns the view (and is held in the window, its cursor hidden) exactly
// while the look area is shown, the game is not frozen, and nothing of the UI but the look area
// lies under the middle of the screen, where the crosshair is. Menus, the start panel, pause and
// the end-of-level panels all free the cursor.
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/input/frame_start_hook.h"
#include "platform/ui/ui_layout.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace th {

enum class DesktopAction { fire, zoom, next_weapon, pause, medic, air_strike, auto_fire, count };
constexpr int desktop_action_count = static_cast<int>(DesktopAction::count);

struct ControlPaths {
    /// For each action, the scene paths of the UI elements it works, tried in order.
    std::array<std::vector<std::string>, desktop_action_count> paths;
    /// The operation (with a float, 0 to `zoom_full`) that shows the zoom on a zoom control that
    /// is not a slider, toggle or button; empty for none.
    std::string zoom_operation;
    /// The value of a full zoom sent to `zoom_operation` (the game's slider takes values below
    /// 100).
    float zoom_full = 99.9f;
    /// Names of the buttons that go back in a menu ("BackButton"...): when no element of the
    /// pause action is shown, it clicks the top-most shown one of these that nothing covers, so
    /// Escape is "back" in every menu panel.
    std::vector<std::string> back_names;

    std::vector<std::string>& operator[](DesktopAction a) { return paths[static_cast<size_t>(a)]; }
    const std::vector<std::string>& operator[](DesktopAction a) const {
        return paths[static_cast<size_t>(a)];
    }
};

class DesktopControls {
  public:
    /// Pointer ids of the held actions and of the controller's stick (apart from the mouse's -1
    /// and the fingers' 0 and up).
    static constexpr int action_pointer = -100;
    static constexpr int stick_pointer = -101;

    DesktopControls(Engine& engine, ControlPaths paths);
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

    /// True when the mouse should turn the view now (the rule above), given this frame's UI.
    bool wants_mouse_look(const std::vector<UiNode>& nodes, glm::vec2 screen) const;
    /// Presses or lets go of an action at the start of the next frame.
    void press(DesktopAction action);
    void release(DesktopAction action);
    /// Lets go of every held action.
    void release_all();
    /// True while the action is held (pressed and not yet let go).
    bool held(DesktopAction action) const { return held_[static_cast<size_t>(action)]; }
    /// Turns the view by `pixels` (x right, y up) at the start of the next frame.
    void look(glm::vec2 pixels);
    /// Sets the controller's stick (x right, y forward, length up to 1; zero lets go).
    void move(glm::vec2 stick);

  private:
    struct Held {
        ObjectHandle object;
        float previous_value = 0.0f;
    };
    void deliver();
    SceneObject* target(DesktopAction action) const;
    /// The top-most shown, uncovered button named in `back_names`, or null.
    SceneObject* back_button() const;
    void start(DesktopAction action);
    void stop(DesktopAction action);
    void push_stick();
    /// Zooms through a control of the game's own and the kit's gun: `value` from 0 to 100.
    void zoom_to(SceneObject& control, float value);

    Engine& engine_;
    ControlPaths paths_;
    std::vector<std::pair<DesktopAction, bool>> queued_;
    std::array<bool, desktop_action_count> held_{};
    std::array<Held, desktop_action_count> holding_{};
    glm::vec2 look_{0.0f};
    glm::vec2 stick_{0.0f};
    bool stick_changed_ = false;
    ObjectHandle stick_object_;
    FrameStartHook hook_;
};

} // namespace th
