#pragma once
// The settings' card of every key the desktop game knows, in two columns: each action with the
// key it is on now (after the player's own bindings), then the mouse, the arrows, Escape and F11,
// in the chosen language. Written again each time the card shows.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>
#include <vector>

namespace th {

class TextLabel;

class KeysCard : public Behaviour {
    TH_BEHAVIOUR(KeysCard)
  public:
    // Set in the scene.
    Handle<TextLabel> left;
    Handle<TextLabel> right;

    /// Every line of the card: a key (or mouse control) and what it does.
    static std::vector<std::string> lines();

  protected:
    void on_shown() override;
};

} // namespace th
