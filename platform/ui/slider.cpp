/*
 * Keeps a value within a range and places the fill and handle rectangles to match. The setters all
 * pass through apply, which holds the value, stores it, moves the rectangles and then runs the
 * listeners if the value changed. A pointer position enters through follow, which turns it into a
 * fraction of the slider's own rectangle.
 */
#include "platform/ui/slider.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/object_path.h"

#include <algorithm>
#include <cmath>

namespace th {

namespace {
bool reversed(Slider::Direction d) {
    return d == Slider::Direction::right_to_left || d == Slider::Direction::top_to_bottom;
}
int axis_of(Slider::Direction d) {
    return d == Slider::Direction::left_to_right || d == Slider::Direction::right_to_left ? 0 : 1;
}
} // namespace

float Slider::held(float v) const {
    // The bounds are sorted because the range may run backwards, and std::clamp needs the lower
    // one first.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

float Slider::normalized_value() const {
    // An empty range would divide by zero.
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::apply(float v, bool notify) {
    // Clamping lets NaN through, so it is refused before it can replace the value.
    if (std::isnan(v)) {
        log_error("slider '{}': the value given is not a number; it keeps {}",
                  object_path(object()), value_);
        return;
    }
    const float next = held(v);
    const bool changed = next != value_;
    value_ = next;
    // Placed even when the value stays, so fill and handle rectangles assigned later follow it.
    place_fill_and_handle();
    if (!changed) return;
    if (notify) on_value_changed.invoke(object(), "value change", value_);
}

void Slider::set_value(float v) {
    apply(v, true);
}
void Slider::set_value_without_event(float v) {
    apply(v, false);
}
void Slider::set_normalized_value(float t) {
    set_value(min_ + (max_ - min_) * t);
}

void Slider::set_range(float min, float max) {
    min_ = min;
    max_ = max;
    // Setting the same value again holds it to the new range: 8 becomes 5 when the range shrinks
    // to 0 to 5, and listeners hear of it.
    set_value(value_);
}

void Slider::set_whole_numbers(bool whole) {
    whole_ = whole;
    set_value(value_);
}

void Slider::place_fill_and_handle() const {
    const float t = normalized_value();
    const int a = axis_of(direction);
    if (UiRect* fill = fill_rect.get()) {
        // At t 0.25 a reversed fill spans 0.75 to 1, with the handle at 0.75.
        fill->anchor_min[a] = reversed(direction) ? 1.0f - t : 0.0f;
        fill->anchor_max[a] = reversed(direction) ? 1.0f : t;
    }
    if (UiRect* handle = handle_rect.get()) {
        const float at = reversed(direction) ? 1.0f - t : t;
        handle->anchor_min[a] = handle->anchor_max[a] = at;
    }
}

void Slider::follow(glm::vec2 screen_point) {
    if (!interactable) return;
    const UiRect* rt = object().get<UiRect>();
    if (!rt) return;
    const ScreenRect r = rt->screen_rect();
    const int a = axis_of(direction);
    const float span = r.max[a] - r.min[a];
    if (span <= 0.0f) return;
    float t = std::clamp((screen_point[a] - r.min[a]) / span, 0.0f, 1.0f);
    // The fraction is measured from the low edge, so a reversed slider flips it.
    if (reversed(direction)) t = 1.0f - t;
    set_normalized_value(t);
}

} // namespace th
