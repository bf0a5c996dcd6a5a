#pragma once
// The promotion icon sheet: a 512 x 512 picture of sixteen 128 x 128 icons, four rows of four.
// Icon 1 is the top-left cell, then left to right along the top row, then the next row down; icon
// 16 is the bottom-right cell. Each icon keeps its pivot at its centre.
#include "platform/ui/picture.h"
#include "platform/ui/sprite.h"

#include <array>
#include <memory>

namespace th {

class icon_sheet {
  public:
    static constexpr int side = 512;
    static constexpr int cell = 128;
    /// Slots 1 to 16 (slot 0 empty) of `sheet`; all empty, with a log line, when the sheet is not
    /// exactly 512 x 512 (a sheet of another size is refused whole, never cut out of bounds).
    static std::array<Sprite, 17> slice(const std::shared_ptr<const Picture>& sheet);
};

} // namespace th
