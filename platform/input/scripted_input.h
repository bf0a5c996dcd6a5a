#pragma once
// The headless input source: tests and the script driver say what the fingers, mouse and keys
// do, and it feeds the events to Input as a backend would. Every event takes effect at the start
// of the next frame; a press and its release given together are seen over two frames.
#include "platform/input/key.h"
#include "platform/input/mouse_button.h"

#include <glm/glm.hpp>

namespace th {

class ScriptedInput {
  public:
    /// A finger lands at `at` (pixels from the bottom-left corner).
    static void touch_down(int id, glm::vec2 at);
    static void touch_move(int id, glm::vec2 at);
    static void touch_up(int id);
    static void touch_cancel(int id);
    /// A finger lands and lifts at `at`: began on the next frame, ended on the one after.
    static void tap(glm::vec2 at, int id = 0);

    static void mouse_move(glm::vec2 at);
    static void mouse_down(MouseButton button = MouseButton::left);
    static void mouse_up(MouseButton button = MouseButton::left);
    /// Moves the mouse to `at` and presses and releases the button there.
    static void click(glm::vec2 at, MouseButton button = MouseButton::left);

    static void key_down(Key key);
    static void key_up(Key key);
    /// Presses and releases a key.
    static void key_press(Key key);
};

} // namespace th
