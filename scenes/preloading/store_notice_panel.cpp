/*
 * Lays out a notice box on the canvas and ties it to a StoreNotice behaviour, which holds the
 * initially empty label as its message and receives the OK button's "dismiss".
 */
#include "scenes/preloading/store_notice_panel.h"

#include "menus/store_notice.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/menu_style.h"
#include "scenes/ui_builder.h"

namespace th {

using namespace menu_style;

SceneObject& build_store_notice(Engine& e, SceneObject& canvas) {
    SceneObject& box = ui::rect(e, canvas, "StoreNotice", {0.5f, 1.0f}, {0, -90}, {1180, 150});
    ui::image(box, colour_from_bytes(90, 30, 24, 235));
    text(e, box, "Heading", "YOUR SAVED GAME", {0.0f, 1.0f}, {250, -28}, {460, 40}, 30, gold);
    TextLabel& words = text(e, box, "Text", "", {0.5f, 0.5f}, {-90, -18}, {960, 90}, 20);
    auto& notice = box.add<StoreNotice>();
    notice.message = &words;
    // The behaviour has to be added before this, as the button takes it as its target.
    ui::button(e, box, "OkButton", "OK", {1.0f, 0.5f}, {-80, 0}, {120, 70}, &notice, "dismiss");
    return box;
}

} // namespace th
