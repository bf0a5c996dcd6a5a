#pragma once
// What the level strips share: easing a strip along its axis toward a target, pulling it back
// inside its first and last button, and where flat things are (a UI element by its rectangle's
// pivot on the screen, any other object by its world position).
#include "menus/select_type.h"

#include <glm/glm.hpp>

#include <vector>

namespace th {

class BoxCollider2D;
class UiRect;
class SceneObject;

/// The share of the way a strip moves this frame: 0.2 while the game is paused (time scale
/// below 0.1), else the frame's game time times `speed`, held between 0 and 1.
float strip_step(float speed);
/// Moves `strip`'s anchored coordinate on `axis` the share `t` of the way to `target`; the other
/// coordinate stays.
void move_strip_toward(UiRect& strip, selectType axis, float target, float t);
/// When the strip has been dragged past its first or last button (`buttons` in order), moves it
/// the share `t` back toward that button; true when it moved.
bool keep_strip_inside(UiRect& strip, const std::vector<const UiRect*>& buttons, selectType axis,
                       float t);
/// Where `object` is: its rectangle's pivot on the screen for a UI element, else its world
/// position.
glm::vec3 flat_position(const SceneObject& object);
/// Places `object` at `point` in the terms of `flat_position`.
void place_flat(SceneObject& object, const glm::vec3& point);
/// The gap between two flat colliders (negative when they overlap), in screen pixels for UI
/// elements; a very large number when either is off or not in the running scene.
float flat_gap(const BoxCollider2D& a, const BoxCollider2D& b);

} // namespace th
