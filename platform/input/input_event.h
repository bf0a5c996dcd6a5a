#pragma once
// A raw event as a backend reports it: a finger, the mouse or a key. Positions are pixels from
// the bottom-left corner of the screen, y up (backends with a top-left origin flip y).
#include "platform/input/key.h"
#include "platform/input/mouse_button.h"

#include <glm/glm.hpp>

namespace th {

struct InputEvent {
    enum class Kind {
        touch_down,
        touch_move,
        touch_up,
        touch_cancel,
        mouse_move,
        mouse_down,
        mouse_up,
        key_down,
        key_up
    };

    Kind kind = Kind::mouse_move;
    /// The finger of a touch event.
    int touch_id = 0;
    /// Where the finger or the mouse is (touch and mouse-move events).
    glm::vec2 position{0.0f};
    MouseButton button = MouseButton::left;
    Key key = Key::count;

    static InputEvent touch(Kind kind, int id, glm::vec2 position = {}) {
        InputEvent e;
        e.kind = kind;
        e.touch_id = id;
        e.position = position;
        return e;
    }
    static InputEvent mouse_moved(glm::vec2 position) {
        InputEvent e;
        e.kind = Kind::mouse_move;
        e.position = position;
        return e;
    }
    static InputEvent mouse(Kind kind, MouseButton button) {
        InputEvent e;
        e.kind = kind;
        e.button = button;
        return e;
    }
    static InputEvent keyboard(Kind kind, Key key) {
        InputEvent e;
        e.kind = kind;
        e.key = key;
        return e;
    }
};

} // namespace th
