#pragma once
// Which of the game's on-screen controls the desktop's mouse, keys and controller work: the
// scene paths of the HUD's buttons (docs/scenes.md), first shown one first.
#include "platform/backends/desktop/desktop_controls.h"

namespace th {

/// The controls of the gameplay HUD and its pause panel.
ControlPaths game_control_paths();

} // namespace th
