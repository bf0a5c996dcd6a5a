/*
 * Keeps a running sum of per-frame rates and a countdown; when the countdown runs out, the mean
 * goes to the label and all three start again. The countdown is armed at the first frame, and the
 * label is looked up there once and reused.
 */
#include "ui/hud_fps.h"

#include "platform/app/application.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/text_label.h"

#include <fmt/format.h>

namespace th {

TH_OPERATIONS(HUDFPS)

void HUDFPS::on_first_frame() {
    label_ = object().get<TextLabel>();
    if (!Application::is_development_build())
        if (TextLabel* l = label_.get()) l->enabled = false;
    timeleft = updateInterval;
}

void HUDFPS::on_frame() {
    const float scale = Time::scale();
    const float dt = Time::delta();
    // Both values must be positive: dt is a divisor below, and a frozen frame has no rate to add.
    if (scale <= 0.0f || dt <= 0.0f) return;
    timeleft -= dt;
    // Dividing the scale by game time gives the real rate: at half speed a dt of 0.01 counts as
    // 50, not 100.
    accum += scale / dt;
    frames += 1.0;
    if (timeleft > 0.0) return;
    const double fps = accum / frames;
    if (Application::is_development_build())
        if (TextLabel* l = label_.get()) {
            l->text = fmt::format("{:.2f} FPS", fps);
            if (fps < 10.0)
                l->colour = {1.0f, 0.0f, 0.0f, 1.0f};
            else if (fps < 30.0)
                l->colour = {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
            else
                l->colour = {0.0f, 1.0f, 0.0f, 1.0f};
        }
    timeleft = updateInterval;
    accum = 0.0;
    frames = 0.0;
}

} // namespace th
