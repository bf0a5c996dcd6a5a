/*
 * Sets two child markers and a label tint from one comparison made at show time, so a language
 * change while the button is visible waits for the next show. A missing child or label is skipped
 * by itself; without a LanguageSetting nothing is touched.
 */
#include "localisation/ui_handle.h"

#include "platform/core/scene_object.h"
#include "platform/services/language_setting.h"
#include "platform/services/localisation_package.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(UIHandle)

void UIHandle::on_shown() {
    const LanguageSetting* setting = object().get<LanguageSetting>();
    if (!setting) return;
    const bool selected = setting->language == LocalisationPackage::current_language();
    const auto& children = object().children();
    if (children.size() > 0) children[0]->set_active(selected);
    if (children.size() > 1) children[1]->set_active(!selected);
    if (TextLabel* label = object().get_in_children<TextLabel>(true))
        label->colour = (selected ? Selected : unSelected).to_colour();
}

} // namespace th
