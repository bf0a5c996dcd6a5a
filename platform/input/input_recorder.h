#pragma once
// A tap on everything the player's devices tell the game, for recording a run: the raw events
// fed to `Input`, and the desktop's actions that work the on-screen controls by their paths
// (press or let go of an action, turn the view, push the stick), which reach the game without
// passing through `Input`. A listener set here hears each one as it is fed, before it takes
// effect at the start of the next frame. No listener: nothing is kept.
#include "platform/input/input_event.h"

#include <glm/glm.hpp>

#include <functional>

namespace th {

/// A desktop action on the on-screen controls, as the desktop's controls take it, or the player's
/// answer to the ad card the window shows over the game (closed, skipped, clicked; whether ads
/// wait for that answer at all).
struct ControlEvent {
    enum class Kind { press, release, look, stick, ad_interactive, ad_finish, ad_skip, ad_click };
    Kind kind = Kind::press;
    /// The action pressed or let go (the desktop's action number); for ad_interactive, 1 or 0.
    int action = 0;
    /// Look pixels, or the stick's position.
    glm::vec2 value{0.0f};
};

class InputRecorder {
  public:
    using InputListener = std::function<void(const InputEvent&)>;
    using ControlListener = std::function<void(const ControlEvent&)>;

    /// Sets who hears the events (empty functions: nobody).
    static void listen(InputListener on_input, ControlListener on_control);
    /// Said by `Input::feed` and by the desktop's controls.
    static void note(const InputEvent& event);
    static void note(const ControlEvent& event);
};

} // namespace th
