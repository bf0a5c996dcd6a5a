#include "menus/show_random_texts.h"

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
    if (TextLabel* label = my_text.get()) label->text = texts[static_cast<size_t>(random_number)];
}

} // namespace th
