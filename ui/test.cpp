/*
 * The text is written once, so later zoom changes do not show; without label or data it stays
 * unchanged.
 */
#include "ui/test.h"

#include "menus/game_data.h"
#include "platform/ui/text_label.h"

#include <string>

namespace th {

TH_OPERATIONS(test)

void test::on_first_frame() {
    TextLabel* label = zoom_level_text.get();
    game_data* data = game_data::Instance();
    if (label && data) label->text = std::to_string(data->zoom * 10) + "X";
}

} // namespace th
