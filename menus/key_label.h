#pragma once
// A label that shows the key an action is on now (a key's hint on the HUD), following a new
// binding at once.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/input/key_bindings.h"

namespace th {

class TextLabel;

class KeyLabel : public Behaviour {
    TH_BEHAVIOUR(KeyLabel)
  public:
    // Set in the scene.
    KeyAction action = KeyAction::count;
    Handle<TextLabel> text;

  protected:
    void on_shown() override { on_frame(); }
    void on_frame() override;
};

} // namespace th
