/*
 * Maps keys to names and back through one table indexed by enum value, so its entries must stay in
 * the order of Key.
 */
#include "platform/input/key.h"

#include <array>

namespace th {

namespace {
// clang-format off
constexpr std::array<std::string_view, key_count> names = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",
    "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "left", "right", "up", "down",
    "space", "enter", "escape", "tab", "backspace",
    "left_shift", "right_shift", "left_ctrl", "right_ctrl", "left_alt", "right_alt",
};
// clang-format on
} // namespace

std::string_view key_name(Key key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < key_count ? names[i] : std::string_view("none");
}

// Matches case exactly by a linear scan; "none" is not in the table, so that name gives Key::count
// back.
Key key_from_name(std::string_view name) {
    for (int i = 0; i < key_count; ++i)
        if (names[i] == name) return static_cast<Key>(i);
    return Key::count;
}

} // namespace th
