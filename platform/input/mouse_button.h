#pragma once
// The buttons of a mouse.
namespace th {

enum class MouseButton { left, right, middle, count };

/// Number of mouse buttons in the enumeration.
constexpr int mouse_button_count = static_cast<int>(MouseButton::count);

} // namespace th
