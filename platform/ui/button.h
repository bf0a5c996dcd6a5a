#pragma once
// A UI button: a pointer that goes down and comes up over it clicks it, when it is interactable.
// A click runs the click listeners in order (bindings by operation name and code callbacks).
#include "platform/core/component.h"
#include "platform/input/pointer_handler.h"
#include "platform/ui/ui_event.h"

namespace th {

class Button : public Component, public PointerHandler {
    TH_COMPONENT(Button)
  public:
    /// A button that is not interactable takes pointers (they do not fall through it) but never
    /// clicks.
    bool interactable = true;
    /// A disabled button takes no pointers at all.
    bool enabled = true;
    UiEvent<> on_click;

    /// Runs the click listeners when the button is enabled, interactable and its object active in
    /// the hierarchy; true when they ran.
    bool click();
    /// A pointer is down on it (for drawing the pressed look).
    bool held() const { return held_ > 0; }
    /// A pointer is over it (for drawing the highlighted look).
    bool hovered() const { return hovered_ > 0; }
    /// Clicks that ran its listeners so far (scripts check that a tap really pressed it).
    int clicks() const { return clicks_; }

    uint8_t pointer_interest() const override { return press | over; }
    bool takes_pointer() const override { return enabled; }
    void on_pointer_pressed(const PointerEvent&) override { ++held_; }
    void on_pointer_released(const PointerEvent&) override { held_ = held_ > 0 ? held_ - 1 : 0; }
    void on_pointer_clicked(const PointerEvent&) override { click(); }
    void on_pointer_entered(const PointerEvent&) override { ++hovered_; }
    void on_pointer_exited(const PointerEvent&) override {
        hovered_ = hovered_ > 0 ? hovered_ - 1 : 0;
    }

  private:
    int held_ = 0;
    int hovered_ = 0;
    int clicks_ = 0;
};

/// A button's caption: a label on the button itself or on a rectangle stretched over it (an icon
/// may take its left end). Captions
/// are drawn on their lines, smaller if need be, clear of the button's edges.
bool is_button_caption(const SceneObject& label_object);

} // namespace th
