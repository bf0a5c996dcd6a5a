#pragma once
// The laid-out UI of the running scene: every element of every canvas in drawing order, with its
// frame, for the renderer to draw and for pointers to hit.
#include "platform/ui/ui_frame.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace th {

class Canvas;
class SceneObject;

/// One object of a canvas tree and where it lies.
struct UiNode {
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    UiFrame frame;
    /// How opaque it is drawn: the opacity its own and its parents' playing clips give it.
    float opacity = 1.0f;
};

class UiLayout {
  public:
    /// Every object active in the hierarchy below the enabled canvases, canvas objects included:
    /// canvases by sort order (ties in the order they were found), and in each canvas parents
    /// before children and earlier siblings before later ones, so later entries lie on top. A
    /// canvas inside another canvas's tree is laid out as a canvas of its own.
    static std::vector<UiNode> lay_out(glm::vec2 screen);
    /// The same on the current screen.
    static std::vector<UiNode> lay_out();
    /// The top-most object under `point` (screen pixels) with an enabled graphic that is a
    /// pointer target, or null.
    static SceneObject* hit(const std::vector<UiNode>& nodes, glm::vec2 point);
    /// The object hit at `point` or the nearest of its parents that `accept` takes, or null.
    static SceneObject* hit_within(const std::vector<UiNode>& nodes, glm::vec2 point,
                                   const std::function<bool(const SceneObject&)>& accept);
    /// True when a pointer at `point` lands on `object` or on an element inside it: `object` is
    /// shown on top there.
    static bool on_top(const SceneObject& object, const std::vector<UiNode>& nodes,
                       glm::vec2 point);
};

} // namespace th
