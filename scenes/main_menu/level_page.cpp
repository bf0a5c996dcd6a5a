/*
 * Finishes an assembled level selection by giving its page controller a label to write to, and by
 * making each locked slot's button shake the slot when pressed.
 */
#include "scenes/main_menu/level_page.h"

#include "menus/level_next_controller.h"
#include "menus/level_page_label.h"
#include "menus/locked_level_shake.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "scenes/menu_style.h"

namespace th {

void add_level_page_extras(Engine& e, SceneObject& level_selection) {
    using namespace menu_style;
    // The controller must already be on the panel with locked_levels filled, since that list is
    // read once, here.
    level_next_controller* pages = level_selection.get<level_next_controller>();
    if (!pages) return;
    auto& read_out = level_selection.add<level_page_label>();
    read_out.pages = pages;
    read_out.label = &text(e, level_selection, "PageLabel", "1 / 1", {0.5f, 0.0f}, {0, 100},
                           {240, 40}, 30, text_light);
    for (const ObjectHandle& locked : pages->locked_levels)
        if (SceneObject* slot = locked.get())
            if (Button* b = slot->get<Button>())
                b->on_click.add(Binding::to(slot->add<locked_level_shake>(), "Shake"));
}

} // namespace th
