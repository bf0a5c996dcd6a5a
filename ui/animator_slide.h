#pragma once
// Two places of a UI element played from its animator's bools, as a two-state slide: while the
// bool `out_bool` is set the element eases to `out_place`, while `back_bool` is set it eases back
// to `back_place` (the place it was given in the scene). A slide takes 1 / `speed` seconds of real
// time, so it also moves over a paused game. A control tucked away off the screen at its back
// place cannot be tapped there.
#include "platform/animation/animation_curve.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <glm/glm.hpp>

#include <string>

namespace th {

class Animator;

class animator_slide : public Behaviour {
    TH_BEHAVIOUR(animator_slide)
  public:
    // Set in the scene.
    std::string out_bool = "move_out";
    std::string back_bool = "move_back";
    glm::vec2 out_place{0.0f};
    AnimationCurve curve = AnimationCurve::ease_in_out(0, 0, 1, 1);
    float speed = 4.0f;
    /// The element's own place in the scene (taken when created).
    glm::vec2 back_place{0.0f};
    /// 0 at the back place, 1 out.
    float progress() const { return progress_; }

  protected:
    void on_created() override;
    void on_frame() override;

  private:
    void place(float progress);
    Handle<Animator> animator_;
    float progress_ = 0.0f;
};

} // namespace th
