#pragma once
// Which way the chosen language reads, for the whole UI: while a right-to-left language is chosen,
// elements marked `MirrorInRtl` are mirrored where direction means something (previous and next,
// the order of a row, a bar's filling side) and every number is drawn in the language's own
// digits, so one digit system shows on a screen.
#include "platform/core/component.h"

#include <string>
#include <string_view>

namespace th {

class TextDirection {
  public:
    static bool right_to_left();
    static void set_right_to_left(bool on);
    /// `text` with its digits 0 to 9 as Arabic-Indic digits while right to left, else as it stands.
    static std::string display_digits(std::string_view text);
};

/// Marks an element to mirror while a right-to-left language is chosen.
class MirrorInRtl : public Component {
    TH_COMPONENT(MirrorInRtl)
  public:
    /// Its place in its parent is mirrored left for right (a row's buttons swap order).
    bool place = true;
    /// Its pictures and texts are drawn flipped left for right (an arrow points the other way).
    bool flip = false;
    /// A horizontal fill grows from the other side (a progress bar).
    bool fill = true;

    /// True when the element is mirrored now.
    static bool placed_mirrored(const SceneObject& o);
};

} // namespace th
