#pragma once
// The controls and display settings, one panel built alike in the main menu (from the settings)
// and in a level (from the pause panel): the field of view, inverted looking, full screen,
// vsync and the graphics quality, each saved under its own key and followed at once; its KEY
// BINDINGS button opens the keyboard's bindings.
#include "platform/core/engine.h"

namespace th {

/// The panel "Controls" under `canvas`, hidden; `door` (a button) opens it over `from`, and its
/// back button returns there.
SceneObject& build_controls_panel(Engine& e, SceneObject& canvas, SceneObject& door,
                                  SceneObject& from);

} // namespace th
