#pragma once
// Shorthands for putting the panel animations on objects of an assembled scene.
#include <glm/glm.hpp>

namespace th {

class Engine;
class SceneObject;

namespace motion {

/// Pops the object in from `from` of its size (faster than the default). Only for objects without
/// buttons: a control that moves under the finger as it appears would be missed.
void pop_in(SceneObject& o, float from = 0.8f, float speed = 4.0f);
/// Fades the object's image in to the alpha it was given, whenever it appears.
void fade_in(SceneObject& o, float speed = 4.0f);
/// A panel appears: its title pops (its backdrop is there at once, so a panel over another hides
/// it from the first frame).
void panel_in(SceneObject& panel);
/// The whole panel, everything on it, fades in over `seconds` of game time whenever it appears;
/// its controls stay where they are and take taps from the first frame.
void open_fade(SceneObject& panel, float seconds = 0.22f);
/// Slides the object in from `distance` away along its own axes whenever it appears.
void slide_in(SceneObject& o, glm::vec3 distance, float speed = 2.5f);

} // namespace motion
} // namespace th
