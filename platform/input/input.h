#pragma once
// What the player does with fingers, mouse and keyboard, frame by frame.
//
// Backends feed raw events at any time (`feed`); they take effect at the start of the next frame,
// in the engine's platform-event step, so every behaviour of a frame sees the same input. Rules:
// - "Pressed", "released", "down" and "up" flags, touch deltas and the began / ended / cancelled
//   phases last exactly one frame; a touch that does not move in a frame is stationary, and an
//   ended or cancelled touch is gone the frame after.
// - A press is always seen for at least one frame: when the events between two frames press and
//   release the same finger, button or key, the release (and everything fed after it) waits for
//   the next frame.
// - With touch from mouse on, a held left button is also touch 0.
// - The axes "Horizontal" (A, D and the arrow keys left and right) and "Vertical" (S, W and the
//   arrow keys down and up) read -1 to 1 from the keys; an axis with a rate moves toward the keys'
//   value by that many units per real second instead of jumping.
//
// The state is process-wide and belongs to the running engine: the first event or query in a new
// engine starts from a clean state.
#include "platform/input/input_event.h"
#include "platform/input/key.h"
#include "platform/input/mouse_button.h"
#include "platform/input/touch.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace th {

/// The keys of one axis and how it follows them.
struct AxisKeys {
    std::vector<Key> negative;
    std::vector<Key> positive;
    /// Units per second toward the keys' value; 0 jumps at once.
    float rate = 0.0f;
    /// With a rate: pressing the opposite way starts from 0 rather than sliding through it.
    bool snap = true;
};

class Input {
  public:
    /// Queues a raw event; it takes effect at the start of the next frame.
    static void feed(const InputEvent& event);
    /// Makes the left mouse button act as touch 0 (desktop play of the touch controls).
    static void set_touch_from_mouse(bool on);
    static bool touch_from_mouse();

    /// Touches of this frame, in the order the fingers landed (ended ones included this frame).
    static const std::vector<Touch>& touches();
    static int touch_count();
    /// The touch at `index` in `touches()`; a default touch (logged) when out of range.
    static Touch touch(int index);
    /// The touch with this id this frame, or null.
    static const Touch* find_touch(int id);

    /// Mouse position in pixels from the bottom-left corner.
    static glm::vec2 mouse_position();
    /// Mouse movement since the previous frame.
    static glm::vec2 mouse_delta();
    /// True once any mouse event has been seen.
    static bool mouse_present();
    static bool mouse_held(MouseButton button);
    /// Went down this frame.
    static bool mouse_pressed(MouseButton button);
    /// Went up this frame.
    static bool mouse_released(MouseButton button);

    static bool key_held(Key key);
    /// Went down this frame.
    static bool key_down(Key key);
    /// Went up this frame.
    static bool key_up(Key key);

    /// The axis of that name, -1 to 1; 0 (logged once) for an unknown name.
    static float axis(std::string_view name);
    /// The axis straight from its keys, without any rate.
    static float axis_raw(std::string_view name);
    /// Adds or replaces an axis.
    static void define_axis(std::string name, AxisKeys keys);

    /// Applies the events fed since the last frame; runs once per frame (later calls in the same
    /// frame do nothing). Engine-level systems that read input at the start of a frame call it
    /// first, so they never see the previous frame's input.
    static void update();
    /// Forgets every event, touch, button, key and axis setting.
    static void reset();
};

} // namespace th
