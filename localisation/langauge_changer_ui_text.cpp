/*
 * Keeps the authored words apart from the displayed ones: the first call that finds a manager and
 * a label copies them into the key fields, and each such call writes translations over the label
 * and its device look.
 */
#include "localisation/langauge_changer_ui_text.h"

#include "localisation/language_changer_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/device_look.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(Langauge_Changer_UI_Text)

void Langauge_Changer_UI_Text::translate() {
    Language_Changer_Manager* manager = Language_Changer_Manager::Instance();
    TextLabel* label = object().get<TextLabel>();
    if (!manager || !label) return;
    if (!save_orignal_word) {
        save_orignal_word = true;
        temp = label->text;
        if (const DeviceLook* look = object().get<DeviceLook>()) {
            keys_temp = look->keys_text;
            pad_temp = look->pad_text;
        }
    }
    label->text = manager->GetText(temp);
    if (DeviceLook* look = object().get<DeviceLook>()) {
        // An empty key means the look has no such words; looking it up could put "Undefined" there
        // in a development build.
        if (!keys_temp.empty()) look->keys_text = manager->GetText(keys_temp);
        if (!pad_temp.empty()) look->pad_text = manager->GetText(pad_temp);
    }
}

} // namespace th
