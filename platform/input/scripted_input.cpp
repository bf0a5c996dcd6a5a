/*
 * Wraps each call in an InputEvent and hands it to Input::feed, so scripted input goes through the
 * same queue as a backend's. The combined gestures keep no state or timing of their own: they feed
 * their parts back to back and rely on Input to hold a release over to the frame after its press.
 */
#include "platform/input/scripted_input.h"

#include "platform/input/input.h"

namespace th {

using Kind = InputEvent::Kind;

void ScriptedInput::touch_down(int id, glm::vec2 at) {
    Input::feed(InputEvent::touch(Kind::touch_down, id, at));
}
void ScriptedInput::touch_move(int id, glm::vec2 at) {
    Input::feed(InputEvent::touch(Kind::touch_move, id, at));
}
void ScriptedInput::touch_up(int id) {
    Input::feed(InputEvent::touch(Kind::touch_up, id));
}
void ScriptedInput::touch_cancel(int id) {
    Input::feed(InputEvent::touch(Kind::touch_cancel, id));
}

void ScriptedInput::tap(glm::vec2 at, int id) {
    touch_down(id, at);
    touch_up(id);
}

void ScriptedInput::mouse_move(glm::vec2 at) {
    Input::feed(InputEvent::mouse_moved(at));
}
void ScriptedInput::mouse_down(MouseButton b) {
    Input::feed(InputEvent::mouse(Kind::mouse_down, b));
}
void ScriptedInput::mouse_up(MouseButton b) {
    Input::feed(InputEvent::mouse(Kind::mouse_up, b));
}

// The move is fed first so that the press is already at the new position.
void ScriptedInput::click(glm::vec2 at, MouseButton b) {
    mouse_move(at);
    mouse_down(b);
    mouse_up(b);
}

void ScriptedInput::key_down(Key k) {
    Input::feed(InputEvent::keyboard(Kind::key_down, k));
}
void ScriptedInput::key_up(Key k) {
    Input::feed(InputEvent::keyboard(Kind::key_up, k));
}

void ScriptedInput::key_press(Key k) {
    key_down(k);
    key_up(k);
}

} // namespace th
