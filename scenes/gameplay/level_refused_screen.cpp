/*
 * Shows a refusal as a full-screen panel: a title, the reason as text under it, and one button
 * whose click calls "back_to_menu" on the panel's LevelRefused.
 */
#include "scenes/gameplay/level_refused_screen.h"

#include "level/level_refused.h"
#include "scenes/language_data.h"
#include "scenes/menu_style.h"
#include "scenes/ui_builder.h"

namespace th {

void build_level_refused_screen(Engine& e, const std::string& reason) {
    namespace style = menu_style;
    build_language_manager(e);
    SceneObject& canvas = ui::canvas(e, "RefusedCanvas");
    SceneObject& panel = ui::fill(e, canvas, "level_refused_panel");
    ui::image(panel, style::backdrop);
    // Added before the button, which takes it as the target of its click. The same reason goes to
    // this component and to the label below.
    LevelRefused& refused = panel.add<LevelRefused>();
    refused.reason = reason;
    style::text(e, panel, "Title", "THIS LEVEL CANNOT START", {0.5f, 0.7f}, {0, 0}, {1000, 80}, 44,
                style::gold);
    // The loader's own words: the file, the line and the field a designer has to mend.
    SceneObject& why = ui::rect(e, panel, "Reason", {0.5f, 0.52f}, {0, 0}, {1100, 120});
    ui::label(why, reason, 22, style::text_light);
    ui::button(e, panel, "HomeButton", "HOME", {0.5f, 0.3f}, {0, 0}, {300, 90}, &refused,
               "back_to_menu");
}

} // namespace th
