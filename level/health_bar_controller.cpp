/*
 * Draws a health value as a bar by scaling and shifting one foreground object.
 */
#include "level/health_bar_controller.h"

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(health_bar_controller, {"change_health", &health_bar_controller::change_health})

void health_bar_controller::on_created() {
    fg_image_bar = object().get<Image>();
}

void health_bar_controller::change_health(int health_value) {
    const float x = std::clamp(static_cast<float>(health_value) / 100.0f, 0.0f, 1.0f);
    if (!fg_object) return;
    fg_object->transform().set_local_scale({x, 1.0f, 1.0f});
    // At health 50 the bar is 1.5 long and centred at -0.75, which puts its left end at -0.75 -
    // 0.75 = -1.5.
    fg_object->transform().set_local_position({-1.5f * (1.0f - x), 0.0f, 0.0f});
}

} // namespace th
