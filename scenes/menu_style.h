#pragma once
// The look the menu scenes share: their colours, a text line in a rectangle, a button in the
// menu's colours and the coin balance in a panel's corner.
#include "platform/ui/colour.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/ui_builder.h"

#include <string>

namespace th {
class Behaviour;
class Button;
} // namespace th

namespace th::menu_style {

inline const Colour backdrop = colour_from_bytes(16, 22, 18);
inline const Colour olive = colour_from_bytes(70, 88, 54);
inline const Colour gold = colour_from_bytes(214, 168, 58);
inline const Colour steel = colour_from_bytes(58, 66, 74);
inline const Colour text_light = colour_from_bytes(236, 232, 214);
inline const Colour text_dim = colour_from_bytes(160, 160, 150);
inline const Colour card = colour_from_bytes(34, 44, 36, 235);
inline const Colour locked_grey = colour_from_bytes(52, 54, 56);

/// A card: a framed panel of the card colour (or `colour`) on `object`.
inline Image& framed_card(SceneObject& object, Colour colour = card) {
    Image& i = ui::image(object, colour);
    i.framed = true;
    return i;
}

/// A text line in its own rectangle under `parent`; words are translated (`ui::caption`).
inline TextLabel& text(Engine& e, SceneObject& parent, std::string name, std::string words,
                       glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, int font,
                       Colour colour = text_light) {
    SceneObject& o = ui::rect(e, parent, std::move(name), anchor, offset, size);
    return ui::words_or_label(o, std::move(words), font, colour);
}

/// A button in the menu's colours: a `colour` background and a light caption (`ui::button`).
Button& button(Engine& e, SceneObject& parent, std::string name, std::string caption,
               glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, Behaviour* target,
               std::string op, Arg arg = {}, Colour colour = olive);

/// The coin balance in the top right corner of `panel`.
void coin_balance(Engine& e, SceneObject& panel);

} // namespace th::menu_style
