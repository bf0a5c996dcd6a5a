#pragma once
// One row of the key bindings: its button shows the key `action` is on; pressed, it reads
// "PRESS A KEY" and the next key pressed becomes the action's key, saved at once. Escape, or the
// row hidden, leaves the binding as it was. A key another action is on, Escape or Alt is refused,
// and `message` says why ("G IS ALREADY SET FOR AIR STRIKE"). One row listens at a time.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/input/key_bindings.h"

#include <string>

namespace th {

class TextLabel;

class KeyBindingButton : public Behaviour {
    TH_BEHAVIOUR(KeyBindingButton)
  public:
    // Set in the scene.
    KeyAction action = KeyAction::count;
    Handle<TextLabel> key_text;
    Handle<TextLabel> message;

    /// Waits for the next key (the button's click).
    void listen();
    /// Every action back on its default key; the panel's message cleared (the defaults button's
    /// click, on any row).
    void restore_defaults();
    bool listening() const { return listening_; }

    /// The chosen language's words for an action's caption, as the table holds them.
    static std::string words_for(std::string_view caption);

  protected:
    void on_frame() override;
    void on_hidden() override { stop(); }
    void on_destroyed() override { stop(); }

  private:
    void stop();
    void say(const std::string& text);

    bool listening_ = false;
    static inline KeyBindingButton* current_ = nullptr;
};

} // namespace th
