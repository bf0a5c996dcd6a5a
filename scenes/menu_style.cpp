/*
 * Gives the menus their common look on top of the general UI builders: buttons get a background
 * colour and a light caption, and a coin box has its number wired to a show_values component.
 */
#include "scenes/menu_style.h"

#include "level/show_values.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_icon.h"

namespace th::menu_style {

Button& button(Engine& e, SceneObject& parent, std::string name, std::string caption,
               glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, Behaviour* target,
               std::string op, Arg arg, Colour colour) {
    Button& b = ui::button(e, parent, std::move(name), std::move(caption), anchor, offset, size,
                           target, std::move(op), std::move(arg));
    b.object().get<Image>()->colour = colour;
    // A button may have no "Text" child, hence the test. A caller that wants another caption
    // colour sets it after this returns, as the PLAY button does.
    if (SceneObject* caption_object = b.object().child("Text"))
        caption_object->get<TextLabel>()->colour = text_light;
    return b;
}

void coin_balance(Engine& e, SceneObject& panel) {
    SceneObject& box = ui::rect(e, panel, "Coins", {1.0f, 1.0f}, {-160, -44}, {280, 56});
    framed_card(box).pointer_target = false;
    ui::icon(box, "coins");
    text(e, box, "Caption", "COINS", {0.0f, 0.5f}, {100, 0}, {100, 50}, 22, text_dim);
    auto& value = box.add<show_values>();
    value.type = show_values::value_type::coins;
    value.text = &text(e, box, "Value", "0", {1.0f, 0.5f}, {-65, 0}, {120, 50}, 32, gold);
}

} // namespace th::menu_style
