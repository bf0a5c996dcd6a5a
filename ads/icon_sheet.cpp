/*
 * Cuts a sheet by row and column into sixteen named sprites, or leaves every slot empty when the
 * sheet is missing or of the wrong size.
 */
#include "ads/icon_sheet.h"

#include "platform/core/log.h"

#include <string>

namespace th {

std::array<Sprite, 17> icon_sheet::slice(const std::shared_ptr<const Picture>& sheet) {
    std::array<Sprite, 17> icons;
    if (!sheet) return icons;
    if (sheet->width() != side || sheet->height() != side) {
        log_warning("icon sheet '{}' is {}x{}, not {}x{}; its icons are not used", sheet->name(),
                    sheet->width(), sheet->height(), side, side);
        return icons;
    }
    for (int n = 1; n <= 16; ++n) {
        // Slots count from 1, so n - 1 is split: icon 7 gives 6, hence row 1, column 2, and its
        // cell starts at x 256, y 128.
        const int row = (n - 1) / 4, column = (n - 1) % 4;
        icons[n] = Sprite::cut(sheet, {column * cell, row * cell, cell, cell}, {0.5f, 0.5f},
                               sheet->name() + "#" + std::to_string(n));
    }
    return icons;
}

} // namespace th
