#pragma once
// One thing a recorded run was told before a frame, as a line of a replay record: a raw input
// event (`Input::feed`), a desktop action on the on-screen controls, the screen's new size, or
// whether the mouse's left button is also a finger (touch 0), as it is in the window.
// Numbers that must come back to the same bits (positions, look pixels, the stick) are written
// as C hexadecimal floats ("0x1.8p+3"); see docs/replay.md.
#include "platform/input/input_event.h"
#include "platform/input/input_recorder.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace th {

struct ReplayEvent {
    enum class Kind { input, control, screen, mouse_finger };
    Kind kind = Kind::input;
    InputEvent input;
    ControlEvent control;
    glm::ivec2 screen{0};
    bool mouse_finger = false;

    /// The event as its record line ("t down 1 0x1p+6 0x1p+5", "c look 0x1p+2 0x0p+0", "screen 1280
    /// 720", "mouse-finger 1").
    std::string text() const;
    /// The event of a record line; nullopt when the line is not one.
    static std::optional<ReplayEvent> parse(std::string_view line);
    /// A float written so that it reads back to the same bits.
    static std::string exact(float v);
};

} // namespace th
