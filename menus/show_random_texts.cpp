#include "menus/show_random_texts.h"

#include "localisation/language_changer_manager.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(show_random_texts)

void show_random_texts::on_first_frame() {
    if (TextLabel* own = object().get<TextLabel>()) my_text = own;
    // No tips: the label keeps what it says.
    if (texts.empty()) return;
    random_number = Random::range(0, static_cast<int>(texts.size()));
    // The tips are English keys of the string tables, read in the chosen language.
    const std::string& tip = texts[static_cast<size_t>(random_number)];
    Language_Changer_Manager* words = Language_Changer_Manager::Instance();
    if (TextLabel* label = my_text.get()) label->text = words ? words->GetText(tip) : tip;
}

} // namespace th
