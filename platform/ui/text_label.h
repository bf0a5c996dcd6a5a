#pragma once
// A UI text label: UTF-8 text drawn inside the element's rectangle in its colour, at a font size
// in canvas units, placed by its alignment. Labels do not take pointer hits unless asked to, so a
// label on a button never hides the button from a finger.
#include "platform/ui/ui_graphic.h"

#include <string>

namespace th {

enum class TextAlignment {
    upper_left,
    upper_centre,
    upper_right,
    middle_left,
    middle_centre,
    middle_right,
    lower_left,
    lower_centre,
    lower_right
};

class TextLabel : public UiGraphic {
    TH_COMPONENT(TextLabel)
  public:
    TextLabel() { pointer_target = false; }

    std::string text;
    int font_size = 14;
    TextAlignment alignment = TextAlignment::upper_left;
    /// Drawn in the display font of titles where it has every letter (else in the body font).
    bool display_font = false;
};

} // namespace th
