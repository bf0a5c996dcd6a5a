#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// Layout, in the parent's units: the anchors are fractions of the parent rectangle; equal anchors
// are a point, different ones a span that stretches with the parent. The element's size is the
// span plus `size_offset`. Its pivot point (`pivot` as a fraction of the element's own rectangle)
// sits at `anchored_position` from the anchor reference point, the point of the span at the
// pivot's fractions. The object's local scale (x and y) then scales the element and everything
// below it about the pivot point; the object's rotation is for drawing only, hit tests ignore it.
//
// The top of a tree is its canvas, whose rectangle is the whole screen in canvas units. A UI
// element's place is this rectangle, not its transform's position: read and move it with
// `position` and `set_position`.
#include "platform/core/component.h"
#include "platform/ui/ui_frame.h"

#include <glm/glm.hpp>

namespace th {

class UiRect final : public Component {
    TH_COMPONENT(UiRect)
  public:
    glm::vec2 anchored_position{0.0f};
    glm::vec2 size_offset{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchor_min{0.5f, 0.5f};
    glm::vec2 anchor_max{0.5f, 0.5f};

    /// Its anchors span the parent from edge to edge (it grows and shrinks with it).
    bool stretches() const {
        return anchor_min == glm::vec2(0.0f) && anchor_max == glm::vec2(1.0f);
    }
    /// Spans its parent exactly (a button's caption, a panel's backdrop).
    bool fills_parent() const {
        return anchor_min == glm::vec2(0.0f) && anchor_max == glm::vec2(1.0f) &&
               size_offset == glm::vec2(0.0f) && anchored_position == glm::vec2(0.0f);
    }
    /// Sets both anchors at once.
    void set_anchors(glm::vec2 min, glm::vec2 max) {
        anchor_min = min;
        anchor_max = max;
    }
    /// This element's frame inside `parent` (the layout rule above).
    UiFrame place_in(const UiFrame& parent) const;

    /// The frame on a screen of `screen` pixels, through every parent up to the canvas.
    UiFrame frame(glm::vec2 screen) const;
    /// The same on the current screen.
    UiFrame frame() const;
    /// The rectangle on the current screen, in pixels.
    ScreenRect screen_rect() const { return frame().screen_rect(); }
    /// The rectangle's size in the element's own units.
    glm::vec2 rect_size() const { return frame().size(); }

    /// The pivot point on the current screen, in pixels.
    glm::vec2 position() const;
    /// Moves the element (its anchored position) so that its pivot point lands on `screen_point`.
    void set_position(glm::vec2 screen_point);

    /// The frame `object` lays its children in: its own, its canvas's at the top of a tree, or
    /// its parent's when it has no rectangle.
    static UiFrame frame_of(const SceneObject& object, glm::vec2 screen);
    /// The frame the element is laid out in.
    UiFrame parent_frame(glm::vec2 screen) const;
};

} // namespace th
