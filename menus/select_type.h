#pragma once
// The axis a level strip scrolls along.

namespace th {

enum selectType : int { HORIZONTAL = 0, VERTICAL = 1 };

} // namespace th
