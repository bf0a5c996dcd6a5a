#pragma once
// The keyboard's actions and the keys the player has put them on. The game reads each action by
// the key it is known by in play (`game_key`: W walks forward, Space jumps); the window turns the
// key the player pressed into that key (`action_at`), so a new binding holds everywhere at once.
// Each binding is saved as the key's name under "key_" + the action's name ("key_jump" =
// "j"); an action never rebound, or saved with a name the game does not know, keeps its default.
// Escape (pausing and going back) and Alt (which frees the cursor in the window) are never bound.
#include "platform/input/key.h"

#include <optional>
#include <string>
#include <string_view>

namespace th {

enum class KeyAction {
    forward,
    back,
    left,
    right,
    jump,
    crouch,
    reload,
    fire,
    previous_weapon,
    next_weapon,
    switch_weapon,
    medic,
    air_strike,
    auto_fire,
    count
};
constexpr int key_action_count = static_cast<int>(KeyAction::count);

struct KeyActionInfo {
    /// The action's name in its saved key.
    std::string_view name;
    /// What the settings call it (English; translated where shown).
    std::string_view caption;
    Key default_key;
    /// The key the game reads the action by, or Key::count for an action the window works
    /// through the HUD's buttons (a medic kit, the air strike).
    Key game_key;
};

class KeyBindings {
  public:
    /// Why a binding was not made.
    enum class Refusal { none, reserved, taken };
    struct Outcome {
        Refusal refusal = Refusal::none;
        /// With `taken`: the action the key is on.
        KeyAction holder = KeyAction::count;
    };

    static const KeyActionInfo& info(KeyAction action);
    /// "key_" + the action's name.
    static std::string saved_key(KeyAction action);
    /// The key the action is on now.
    static Key key_for(KeyAction action);
    /// The action `key` is on now, if any.
    static std::optional<KeyAction> action_at(Key key);
    /// True when the game reads some action by `key` (so a press of it, unbound, does nothing).
    static bool is_game_key(Key key);
    /// Puts `action` on `key` and saves it, unless the key is Escape, an Alt or none (`reserved`)
    /// or another action is on it (`taken`, with that action). Binding an action to its own key
    /// succeeds and changes nothing.
    static Outcome bind(KeyAction action, Key key);
    /// Every action back on its default key (the saved bindings removed).
    static void restore_defaults();
    /// How a key's cap reads: "W", "SPACE", "L SHIFT", "UP".
    static std::string key_caption(Key key);

    /// While true the window passes keys to the game as they are and works no action by them,
    /// so the settings can hear which key the player chooses.
    static void set_listening(bool on) { listening_ = on; }
    static bool listening() { return listening_; }

  private:
    static inline bool listening_ = false;
};

} // namespace th
