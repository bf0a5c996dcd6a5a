#pragma once
// A UI slider: a value between `min_value` and `max_value` (whole numbers only, if asked), set
// by code or by a pointer pressed and dragged along the slider's rectangle. The value-changed
// listeners run only when the value actually changes. The fill and handle rectangles, when set,
// follow the value (the fill spans from the start to the value, the handle sits at the value;
// set the value again to place rectangles assigned later).
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_handler.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_rect.h"

#include <glm/glm.hpp>

namespace th {

class Slider : public Component, public PointerHandler {
    TH_COMPONENT(Slider)
  public:
    enum class Direction { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

    Direction direction = Direction::left_to_right;
    bool interactable = true;
    bool enabled = true;
    Handle<UiRect> fill_rect;
    Handle<UiRect> handle_rect;
    UiEvent<float> on_value_changed;

    float value() const { return value_; }
    float min_value() const { return min_; }
    float max_value() const { return max_; }
    bool whole_numbers() const { return whole_; }
    /// The value as a fraction of the range, 0 to 1.
    float normalized_value() const;

    /// Sets the value, held in the range (and rounded when whole numbers); the listeners run
    /// when it changed. A value that is not a number is refused with a log line.
    void set_value(float v);
    /// The same, without running the listeners.
    void set_value_without_event(float v);
    void set_normalized_value(float t);
    /// Sets the range (either order) and holds the value in it.
    void set_range(float min, float max);
    void set_whole_numbers(bool whole);

    uint8_t pointer_interest() const override { return press | drag; }
    bool takes_pointer() const override { return enabled; }
    void on_pointer_pressed(const PointerEvent& e) override { follow(e.position); }
    void on_pointer_dragged(const PointerEvent& e) override { follow(e.position); }

  private:
    float held(float v) const;
    void apply(float v, bool notify);
    void place_fill_and_handle() const;
    /// Sets the value from a screen point along the slider's rectangle.
    void follow(glm::vec2 screen_point);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

} // namespace th
