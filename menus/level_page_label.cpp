/*
 * Copies the page number and page count from the level pages into a label.
 */
#include "menus/level_page_label.h"

#include "menus/level_next_controller.h"
#include "platform/ui/text_label.h"

#include <fmt/format.h>

namespace th {

TH_OPERATIONS(level_page_label)

std::string level_page_label::text_for(int page, int total) {
    return fmt::format("{} / {}", page, total);
}

void level_page_label::on_after_frame() {
    const level_next_controller* p = pages.get();
    TextLabel* t = label.get();
    // Before the pages are counted the total is 0; returning avoids showing "1 / 0".
    if (!p || !t || p->TotalPanels < 1) return;
    std::string shown = text_for(p->count, p->TotalPanels);
    if (t->text != shown) t->text = std::move(shown);
}

} // namespace th
