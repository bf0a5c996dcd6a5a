/*
 * Lets a row capture a key for its action. A click makes the row the shared current one and raises
 * the listening flag in KeyBindings; the row's frame step then looks for a pressed key, offers it
 * to KeyBindings, and ends the wait whether or not it was accepted. Outside a wait the same step
 * rewrites the caption from the live binding.
 */
#include "menus/key_binding_button.h"

#include "localisation/language_changer_manager.h"
#include "menus/menu_sound.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(KeyBindingButton, {"listen", &KeyBindingButton::listen},
              {"restore_defaults", &KeyBindingButton::restore_defaults})

std::string KeyBindingButton::words_for(std::string_view caption) {
    // Returned unshaped, because callers put it into a longer line that is shaped as a whole.
    const std::string key(caption);
    if (Language_Changer_Manager* words = Language_Changer_Manager::Instance())
        if (const std::string* found = words->find_text(key)) return *found;
    return key;
}

void KeyBindingButton::listen() {
    // The old row stops first: its stop lowers the shared flag, which would undo the raise below
    // if it came later.
    if (current_ && current_ != this) current_->stop();
    current_ = this;
    listening_ = true;
    KeyBindings::set_listening(true);
    say("");
    if (TextLabel* t = key_text.get())
        t->text = Language_Changer_Manager::text_with("PRESS A KEY", {});
    send_to_main_camera("Click");
}

void KeyBindingButton::restore_defaults() {
    // The waiting row may be a different one from the row clicked.
    if (current_) current_->stop();
    KeyBindings::restore_defaults();
    say("");
    send_to_main_camera("Click");
}

void KeyBindingButton::stop() {
    // Hiding or destroying an idle row must not end another row's wait.
    if (!listening_) return;
    listening_ = false;
    if (current_ == this) {
        current_ = nullptr;
        KeyBindings::set_listening(false);
    }
}

void KeyBindingButton::say(const std::string& text) {
    if (TextLabel* t = message.get()) t->text = text;
}

void KeyBindingButton::on_frame() {
    if (listening_) {
        // Only the first pressed key in Key order counts, even if several go down together.
        for (int i = 0; i < key_count; ++i) {
            const Key k = static_cast<Key>(i);
            if (!Input::key_down(k)) continue;
            if (k == Key::escape) {
                stop();
                break;
            }
            const KeyBindings::Outcome o = KeyBindings::bind(action, k);
            const std::string cap = KeyBindings::key_caption(k);
            if (o.refusal == KeyBindings::Refusal::taken)
                say(Language_Changer_Manager::text_with(
                    "{key} IS ALREADY SET FOR {action}",
                    {{"{key}", cap},
                     {"{action}", words_for(KeyBindings::info(o.holder).caption)}}));
            else if (o.refusal == KeyBindings::Refusal::reserved)
                say(Language_Changer_Manager::text_with("{key} CANNOT BE SET", {{"{key}", cap}}));
            else
                send_to_main_camera("Click");
            stop();
            break;
        }
        // After a key the wait is over, so the caption replaces the prompt in this same frame.
        if (listening_) return;
    }
    if (TextLabel* t = key_text.get())
        t->text = KeyBindings::key_caption(KeyBindings::key_for(action));
}

} // namespace th
