/*
 * Builds a hidden panel over the canvas that lists the key actions in two columns, each with a
 * caption and a button showing its key. One loop makes the rows, and they share a single message
 * label under the box. A click on a row's button calls "listen" on that row's own
 * KeyBindingButton. The door object gets a panel_door that links the calling panel to this one,
 * and the back button works through a PlaceholderPanel that holds the calling panel.
 */
#include "scenes/key_bindings_panel.h"

#include "economy/panel_door.h"
#include "menus/key_binding_button.h"
#include "menus/placeholder_panel.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "scenes/menu_style.h"
#include "scenes/ui_builder.h"

#include <string>

namespace th {

namespace {

using namespace menu_style;

constexpr int rows_per_column = 8;
constexpr float row_step = 54.0f;

/// Where row `i` of the two columns stands in the box.
glm::vec2 row_at(int i) {
    // Integer division fills the left column first: index 7 is its last row, at y -188, and index
    // 8 starts the right column at y 190. Index 16 would land on top of index 8, so the two
    // columns hold sixteen rows, the Escape row included.
    const int column = i / rows_per_column;
    const int row = i % rows_per_column;
    return {column == 0 ? -280.0f : 280.0f, 190.0f - row_step * static_cast<float>(row)};
}

void caption_at(Engine& e, SceneObject& box, const std::string& name, std::string_view words,
                glm::vec2 at) {
    text(e, box, name + "Caption", std::string(words), {0.5f, 0.5f}, at + glm::vec2(-80, 0),
         {320, 44}, 26)
        .alignment = TextAlignment::middle_left;
}

} // namespace

SceneObject& build_key_bindings_panel(Engine& e, SceneObject& canvas, SceneObject& door,
                                      SceneObject& from) {
    SceneObject& p = ui::fill(e, canvas, "Keys");
    ui::image(p, backdrop);
    text(e, p, "Title", "KEY BINDINGS", {0.5f, 1.0f}, {0, -70}, {800, 90}, 60, gold).display_font =
        true;
    SceneObject& box = ui::rect(e, p, "Options", {0.5f, 0.5f}, {0, 0}, {1140, 460});
    ui::image(box, card);
    SceneObject& line = ui::rect(e, p, "Message", {0.5f, 0.5f}, {0, -262}, {900, 40});
    TextLabel& message = ui::label(line, "", 26, gold);
    message.alignment = TextAlignment::middle_centre;

    KeyBindingButton* first = nullptr;
    // The cast needs the KeyAction values to run from 0 without gaps.
    for (int i = 0; i < key_action_count; ++i) {
        const KeyAction a = static_cast<KeyAction>(i);
        const KeyActionInfo& info = KeyBindings::info(a);
        const std::string name = "Key_" + std::string(info.name);
        const glm::vec2 at = row_at(i);
        caption_at(e, box, name, info.caption, at);
        SceneObject& o = ui::rect(e, box, name, {0.5f, 0.5f}, at + glm::vec2(170, 0), {180, 46});
        ui::image(o, steel);
        Button& b = o.add<Button>();
        SceneObject& face = ui::fill(e, o, "Text");
        TextLabel& key = ui::label(face, "", 24, text_light);
        key.alignment = TextAlignment::middle_centre;
        auto& row = o.add<KeyBindingButton>();
        row.action = a;
        row.key_text = &key;
        row.message = &message;
        b.on_click.add(Binding::to(row, "listen"));
        // The defaults button further down needs one row as its target, and the first one serves.
        if (!first) first = &row;
    }
    // Escape is the game's own: shown, not changeable.
    const glm::vec2 at = row_at(key_action_count);
    // The index one past the last action puts this row straight after the changeable ones.
    caption_at(e, box, "Key_pause", "PAUSE AND BACK", at);
    SceneObject& esc =
        ui::rect(e, box, "Key_pause", {0.5f, 0.5f}, at + glm::vec2(170, 0), {180, 46});
    ui::image(esc, locked_grey);
    ui::caption(ui::fill(e, esc, "Text"), "Esc", 24, text_dim).alignment =
        TextAlignment::middle_centre;

    button(e, p, "DefaultsButton", "DEFAULT KEYS", {1.0f, 0.0f}, {-170, 60}, {280, 70}, first,
           "restore_defaults", {}, steel);
    auto& back = p.add<PlaceholderPanel>();
    back.prev_panel = &from;
    button(e, p, "BackButton", "BACK", {0.0f, 0.0f}, {130, 60}, {200, 70}, &back, "back_pressed");
    p.set_active(false);

    auto& opens = door.add<panel_door>();
    opens.from = &from;
    opens.to = &p;
    // A door without a Button still gets its panel_door, but no click is bound to it.
    if (Button* b = door.get<Button>()) b->on_click.add(Binding::to(opens, "open"));
    return p;
}

} // namespace th
