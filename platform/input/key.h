#pragma once
// Keyboard keys by their place on the keyboard, independent of any backend's own codes.
#include <string_view>

namespace th {

// clang-format off
enum class Key {
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    digit_0, digit_1, digit_2, digit_3, digit_4, digit_5, digit_6, digit_7, digit_8, digit_9,
    left, right, up, down,
    space, enter, escape, tab, backspace,
    left_shift, right_shift, left_ctrl, right_ctrl, left_alt, right_alt,
    count
};
// clang-format on

/// Number of keys in the enumeration.
constexpr int key_count = static_cast<int>(Key::count);

/// Lower-case name of a key ("a", "left_alt"), for scripts and log lines.
std::string_view key_name(Key key);
/// The key of that name, or Key::count when there is none.
Key key_from_name(std::string_view name);

} // namespace th
