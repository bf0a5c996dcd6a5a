/*
 * Turns a press on a settings row into a change of one saved sound option. `toggle` writes the
 * opposite of the saved state through `SoundOptions`, and `refresh` then reads that state back for
 * the caption, so the row keeps no copy that could drift.
 */
#include "audio/sound_option_button.h"

#include "audio/sound_options.h"
#include "localisation/language_changer_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(SoundOptionButton, {"toggle", &SoundOptionButton::toggle})

std::string SoundOptionButton::caption_text() const {
    if (option == Option::headphones)
        return SoundOptions::headphones() ? "HEADPHONES: ON" : "HEADPHONES: OFF";
    return SoundOptions::low_quality() ? "SOUND QUALITY: LOW" : "SOUND QUALITY: HIGH";
}

void SoundOptionButton::refresh() {
    // The captions are English keys of the string tables, read in the chosen language.
    Language_Changer_Manager* words = Language_Changer_Manager::Instance();
    // With no language manager the English key itself is shown.
    if (TextLabel* label = caption.get())
        label->text = words ? words->GetText(caption_text()) : caption_text();
}

void SoundOptionButton::on_shown() {
    refresh();
}

void SoundOptionButton::toggle() {
    if (option == Option::headphones)
        SoundOptions::set_headphones(!SoundOptions::headphones());
    else
        SoundOptions::set_low_quality(!SoundOptions::low_quality());
    refresh();
    Engine& e = object().engine();
    // In a scene without a tagged camera the option still flips, only without the click.
    if (SceneObject* camera = e.find_with_tag("MainCamera")) e.send_message(*camera, "Click");
}

} // namespace th
