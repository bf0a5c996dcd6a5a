#pragma once
// How the gameplay HUD looks for each way of playing: the phone's touch controls are drawn only
// for touch, the tutorials' hints name the keys or the controller's buttons, and the crosshair is
// a thin one with an open middle.
namespace th {

class SceneObject;

/// Dresses the controls under `play` (the GamePlayCanvas) with their looks.
void add_device_looks(SceneObject& play);

} // namespace th
