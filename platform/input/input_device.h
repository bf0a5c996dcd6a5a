#pragma once
// The ways a player can play: by touch, with the mouse and keys, or with a game controller. A
// backend that draws the UI tells which one the player last used, so controls meant for one way
// of playing are drawn only for it.
namespace th {

enum class InputDevice { touch, mouse_keys, controller };

} // namespace th
