#pragma once
// The motion of the main menu: the title comes down, panels' titles slide down and their
// bodies' backdrops fade in, the loading screen spins.
namespace th {

class Engine;

/// Attaches the main menu's slide-ins, pop-ups and spinners to the assembled scene.
void add_menu_motion(Engine& e);

/// Adds the loading spinner to the loading screen `loading` (both the menu's and the level's).
class SceneObject;
void add_loading_spinner(Engine& e, SceneObject& loading);

} // namespace th
