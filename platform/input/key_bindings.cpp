/*
 * Answers which key an action is on, and which action a key works, from a fixed table of defaults
 * overlaid with the names saved in the preferences. Nothing is cached: key_for reads the saved
 * name on each call, so a change by bind or restore_defaults shows in the next lookup. action_at
 * searches by calling key_for action by action, and bind relies on it to keep two actions off one
 * key.
 */
#include "platform/input/key_bindings.h"

#include "platform/prefs/prefs.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace th {

namespace {

// Rows must stay in the order of KeyAction, whose value is the index. Changing a name orphans the
// binding saved under it.
constexpr std::array<KeyActionInfo, key_action_count> actions = {{
    {"forward", "MOVE FORWARD", Key::w, Key::w},
    {"back", "MOVE BACK", Key::s, Key::s},
    {"left", "MOVE LEFT", Key::a, Key::a},
    {"right", "MOVE RIGHT", Key::d, Key::d},
    {"jump", "JUMP", Key::space, Key::space},
    {"crouch", "CROUCH", Key::c, Key::c},
    {"reload", "RELOAD", Key::r, Key::r},
    {"fire", "FIRE", Key::f, Key::f},
    {"previous_weapon", "PREVIOUS WEAPON", Key::q, Key::q},
    {"next_weapon", "NEXT WEAPON", Key::e, Key::e},
    {"switch_weapon", "SWITCH WEAPON", Key::tab, Key::count},
    {"medic", "MEDIC KIT", Key::h, Key::count},
    {"air_strike", "AIR STRIKE", Key::g, Key::count},
    {"auto_fire", "AUTO FIRE", Key::b, Key::count},
}};

bool reserved(Key key) {
    return key == Key::escape || key == Key::left_alt || key == Key::right_alt || key == Key::count;
}

} // namespace

// The action must be a real one: KeyAction::count would index past the table.
const KeyActionInfo& KeyBindings::info(KeyAction action) {
    return actions[static_cast<size_t>(action)];
}

std::string KeyBindings::saved_key(KeyAction action) {
    return "key_" + std::string(info(action).name);
}

Key KeyBindings::key_for(KeyAction action) {
    const std::string saved = Prefs::get_string(saved_key(action));
    const Key k = saved.empty() ? Key::count : key_from_name(saved);
    // Nothing saved, an unknown name and a saved Escape or Alt all end here as reserved, giving
    // the default.
    return reserved(k) ? info(action).default_key : k;
}

std::optional<KeyAction> KeyBindings::action_at(Key key) {
    if (reserved(key)) return std::nullopt;
    for (int i = 0; i < key_action_count; ++i)
        if (key_for(static_cast<KeyAction>(i)) == key) return static_cast<KeyAction>(i);
    return std::nullopt;
}

bool KeyBindings::is_game_key(Key key) {
    // Key::count is ruled out first because rows such as medic hold it as their game key and would
    // match.
    return key != Key::count && std::any_of(actions.begin(), actions.end(),
                                            [&](const auto& a) { return a.game_key == key; });
}

KeyBindings::Outcome KeyBindings::bind(KeyAction action, Key key) {
    if (reserved(key)) return {Refusal::reserved, KeyAction::count};
    if (const auto holder = action_at(key); holder && *holder != action)
        return {Refusal::taken, *holder};
    // A default is stored as no entry at all, so jump put back on Space loses its "key_jump".
    if (key == info(action).default_key)
        Prefs::remove(saved_key(action));
    else
        Prefs::set_string(saved_key(action), key_name(key));
    return {};
}

void KeyBindings::restore_defaults() {
    for (int i = 0; i < key_action_count; ++i)
        Prefs::remove(saved_key(static_cast<KeyAction>(i)));
}

std::string KeyBindings::key_caption(Key key) {
    switch (key) {
    case Key::left_shift:
        return "L SHIFT";
    case Key::right_shift:
        return "R SHIFT";
    case Key::left_ctrl:
        return "L CTRL";
    case Key::right_ctrl:
        return "R CTRL";
    case Key::left_alt:
        return "L ALT";
    case Key::right_alt:
        return "R ALT";
    case Key::escape:
        return "ESC";
    case Key::count:
        return "-";
    default:
        break;
    }
    std::string s(key_name(key));
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace th
