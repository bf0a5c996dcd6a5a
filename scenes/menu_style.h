#pragma once
// The look the menu scenes share: their colours and a text line in a rectangle.
#include "platform/ui/colour.h"
#include "platform/ui/text_label.h"
#include "scenes/ui_builder.h"

#include <string>

namespace th::menu_style {

inline const Colour backdrop = colour_from_bytes(16, 22, 18);
inline const Colour olive = colour_from_bytes(70, 88, 54);
inline const Colour gold = colour_from_bytes(214, 168, 58);
inline const Colour steel = colour_from_bytes(58, 66, 74);
inline const Colour text_light = colour_from_bytes(236, 232, 214);
inline const Colour text_dim = colour_from_bytes(160, 160, 150);

/// A text line in its own rectangle under `parent`; words are translated (`ui::caption`).
inline TextLabel& text(Engine& e, SceneObject& parent, std::string name, std::string words, glm::vec2 anchor,
                       glm::vec2 offset, glm::vec2 size, int font, Colour colour = text_light) {
    SceneObject& o = ui::rect(e, parent, std::move(name), anchor, offset, size);
    return ui::words_or_label(o, std::move(words), font, colour);
}

} // namespace th::menu_style
