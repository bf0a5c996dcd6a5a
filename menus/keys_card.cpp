/*
 * Builds the card's lines from the live bindings and a fixed list of controls, then splits them
 * over two labels. Words are fetched unshaped and joined to their key first; shaping comes last,
 * line by line, when the Arabic table is chosen.
 */
#include "menus/keys_card.h"

#include "localisation/language_changer_manager.h"
#include "menus/key_binding_button.h"
#include "platform/input/key_bindings.h"
#include "platform/services/arabic_shaper.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(KeysCard)

namespace {

// False when no manager lives; the words are then the English keys.
bool arabic() {
    const Language_Changer_Manager* m = Language_Changer_Manager::Instance();
    return m && m->Current_Language_Number == Language_Changer_Manager::arabic_language_number;
}

std::string line(const std::string& control, std::string_view what) {
    return control + "   " + KeyBindingButton::words_for(what);
}

} // namespace

std::vector<std::string> KeysCard::lines() {
    std::vector<std::string> out;
    // Action numbers run from 0 without gaps, so the index converts straight to an action.
    for (int i = 0; i < key_action_count; ++i) {
        const KeyAction a = static_cast<KeyAction>(i);
        out.push_back(
            line(KeyBindings::key_caption(KeyBindings::key_for(a)), KeyBindings::info(a).caption));
    }
    const auto words = [](std::string_view k) { return KeyBindingButton::words_for(k); };
    out.push_back(line(words("ARROWS"), "WALK"));
    out.push_back(line(words("MOUSE"), "LOOK"));
    out.push_back(line(words("LEFT BUTTON"), "FIRE"));
    out.push_back(line(words("RIGHT BUTTON"), "ZOOM"));
    out.push_back(line(words("WHEEL"), "SWITCH WEAPON"));
    // Escape is a fixed line because it cannot be bound to an action.
    out.push_back(line(KeyBindings::key_caption(Key::escape), "PAUSE AND BACK"));
    out.push_back(line("F11", "FULL SCREEN"));
    return out;
}

void KeysCard::on_shown() {
    const std::vector<std::string> all = lines();
    // Rounds up, so the left column takes the odd line: 15 lines give 8 and 7.
    const size_t half = (all.size() + 1) / 2;
    const bool shape = arabic();
    std::string columns[2];
    for (size_t i = 0; i < all.size(); ++i) {
        std::string& c = columns[i < half ? 0 : 1];
        if (!c.empty()) c += '\n';
        // Each line is shaped on its own, so its words keep their order on the line.
        c += shape ? ArabicShaper::shape(all[i], false, true) : all[i];
    }
    if (TextLabel* t = left.get()) t->text = columns[0];
    if (TextLabel* t = right.get()) t->text = columns[1];
}

} // namespace th
