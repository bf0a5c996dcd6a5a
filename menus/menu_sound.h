#pragma once
// The menus ask the main camera's UI-sound player for their sounds by message ("Click",
// "play_back_sound", "LockButton"); without a main camera or a player nothing is heard.
#include <string_view>

namespace th {

/// Sends the engine message `name` to the main camera's object, when there is a main camera.
void send_to_main_camera(std::string_view name);

} // namespace th
