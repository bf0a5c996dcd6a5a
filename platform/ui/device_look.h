#pragma once
// How a UI element is drawn for each way of playing (`InputDevice`). Only the drawing follows
// the device the player last used: the element stays in the scene, takes pointers and keeps every
// rule it had, shown or hidden by the game as before.
#include "platform/core/component.h"
#include "platform/input/input_device.h"

#include <string>

namespace th {

class DeviceLook : public Component {
    TH_COMPONENT(DeviceLook)
  public:
    /// Drawn, with everything below it, only while the player plays by touch (a stick, a fire
    /// button: controls a finger needs and a mouse or a controller does not).
    bool touch_only = false;
    /// Drawn, with everything below it, only while the player does not play by touch (a key's
    /// hint beside the control it works).
    bool keys_and_pad_only = false;
    /// What the element's label says instead while the player uses the mouse and keys (empty:
    /// its own text).
    std::string keys_text;
    /// What it says instead while the player uses a game controller (empty: its own text).
    std::string pad_text;

    /// The text to show for `device` in place of the label's `own` text.
    const std::string& text_for(InputDevice device, const std::string& own) const {
        if (device == InputDevice::mouse_keys && !keys_text.empty()) return keys_text;
        if (device == InputDevice::controller && !pad_text.empty()) return pad_text;
        return own;
    }
};

} // namespace th
