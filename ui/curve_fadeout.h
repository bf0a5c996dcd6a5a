#pragma once
// Fades a raw image in to full opacity along its curve when it appears: the first appearance
// starts half transparent, every later one fully transparent. A paused game (time scale 0.1 or
// less) still fades, by 0.03 of progress per frame.
#include "platform/animation/animation_curve.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/colour.h"

namespace th {

class RawImage;

class curve_fadeout : public Behaviour {
    TH_BEHAVIOUR(curve_fadeout)
  public:
    // Set in the scene.
    AnimationCurve curve = AnimationCurve::linear(0, 0, 1, 1);
    float speed = 2.0f;
    bool QuickSlideOnEnable = true;

    // Run-time.
    float incrementStep = 0.0f;
    bool first_time = true;
    Colour target_color{1.0f};
    Handle<RawImage> this_image;

  protected:
    void on_shown() override;
    void on_first_frame() override;
    void on_frame() override;

  private:
    void set_up(float start_alpha);
};

} // namespace th
