/*
 * fade_out copies the material's tint and raises a flag; on_frame then writes the climbing alpha
 * back until the flag drops.
 */
#include "ui/fade_in_out.h"

#include "platform/animation/renderer.h"
#include "platform/core/time.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(fade_in_out, {"fade_out", &fade_in_out::fade_out}, {"fade_in", &fade_in_out::fade_in})

void fade_in_out::fade_out() {
    is_fade_out = true;
    if (Renderer* r = render_to_fade.get()) end_color = r->material().color(tint_property);
    end_color.a = 0.0f;
}

void fade_in_out::fade_in() {}

void fade_in_out::on_frame() {
    if (!is_fade_out) return;
    // Starting from 0, one half is reached after about 0.71 seconds; a long frame can overshoot
    // it, up to 1.
    end_color.a = std::min(1.0f, end_color.a + 0.7f * Time::delta());
    if (Renderer* r = render_to_fade.get()) r->material().set_color(tint_property, end_color);
    if (end_color.a >= 0.5f) is_fade_out = false;
}

} // namespace th
