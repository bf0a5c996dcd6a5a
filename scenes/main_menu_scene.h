#pragma once
// The main-menu scene "main_menu": every menu panel of the game on one canvas, the menu
// controller, the UI sounds on the main camera and the menu music. Also the pieces the other
// scenes share with it: the menu camera and the loading screen.
#include "platform/core/engine.h"

#include <string>
#include <vector>

namespace th {

/// Registers the scene "main_menu".
void register_main_menu_scene(Engine& engine);

/// A main camera (tagged "MainCamera") with the UI sounds, the run's audio switches, and a music
/// object playing `music` (none when empty).
SceneObject& build_menu_camera(Engine& engine, const std::string& music);

/// The loading screen under `parent`: a full panel named "Loading" with `loading_text`, its bar
/// ("Bar") and percentage ("Percentage"), and a random tip. It starts hidden; callers show it
/// and send it "start_loading".
SceneObject& build_loading_screen(Engine& engine, SceneObject& parent);

/// The tips the loading screens show.
const std::vector<std::string>& loading_tips();

} // namespace th
