/*
 * Holds both listeners in function-local statics, built on first use, so an event noted during
 * static initialisation still finds a valid, empty function; note calls its listener
 * synchronously, and listen replaces both at once.
 */
#include "platform/input/input_recorder.h"

#include <utility>

namespace th {

namespace {
InputRecorder::InputListener& input_listener() {
    static InputRecorder::InputListener l;
    return l;
}
InputRecorder::ControlListener& control_listener() {
    static InputRecorder::ControlListener l;
    return l;
}
} // namespace

void InputRecorder::listen(InputListener on_input, ControlListener on_control) {
    input_listener() = std::move(on_input);
    control_listener() = std::move(on_control);
}

void InputRecorder::note(const InputEvent& event) {
    if (input_listener()) input_listener()(event);
}

void InputRecorder::note(const ControlEvent& event) {
    if (control_listener()) control_listener()(event);
}

} // namespace th
