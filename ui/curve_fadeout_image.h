#pragma once
// Fades an image's alpha from `initial_offset` to `final_offset` along its curve each time it
// appears; at the end it hides its object when `should_disable` is set and shows `next_obj`. A
// slowed or paused game (time scale 0.9 or less) also adds 0.03 of progress per frame, so the fade
// finishes behind a paused panel too. The level's black "Fade" overlay uses it to clear at the
// start of play.
#include "platform/animation/animation_curve.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/colour.h"

#include <vector>

namespace th {

class Image;

class curve_fadeout_image : public Behaviour {
    TH_BEHAVIOUR(curve_fadeout_image)
  public:
    // Set in the scene.
    AnimationCurve curve = AnimationCurve::linear(0, 0, 1, 1);
    float speed = 2.0f;
    bool QuickSlideOnEnable = true;
    float initial_offset = 0.5f;
    float final_offset = 1.0f;
    bool should_disable = false;
    std::vector<ObjectHandle> next_obj;

    // Run-time.
    float incrementStep = 0.0f;
    bool first_time = true;
    bool once = false;
    Colour target_color{1.0f};
    Handle<Image> this_image;

  protected:
    void on_shown() override;
    void on_first_frame() override;
    void on_frame() override;

  private:
    void set_up();
};

} // namespace th
