/*
 * Rereads the binding every frame, so a rebinding needs no notice.
 */
#include "menus/key_label.h"

#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(KeyLabel)

void KeyLabel::on_frame() {
    if (TextLabel* t = text.get()) t->text = KeyBindings::key_caption(KeyBindings::key_for(action));
}

} // namespace th
