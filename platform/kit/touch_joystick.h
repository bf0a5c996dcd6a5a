#pragma once
// The on-screen joystick, on a UI element: a finger pressed on it and dragged pushes the stick
// by its offset from the element's centre ÷ `radius` (at most 1), which the walker walks by;
// lifting the finger lets go. The optional `knob` follows the finger within the radius.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_handler.h"

#include <glm/glm.hpp>

namespace th {

class FPSRigidBodyWalker;

class TouchJoystick : public Behaviour, public PointerHandler {
    TH_BEHAVIOUR(TouchJoystick)
  public:
    Handle<FPSRigidBodyWalker> walker;
    /// Pixels from the centre for a full push; 0 takes half the element's width on the screen.
    float radius = 0.0f;
    /// A UI element moved with the finger (may be empty).
    ObjectHandle knob;

    /// The stick's vector now (x right, y forward).
    glm::vec2 value() const { return value_; }

    uint8_t pointer_interest() const override { return press | drag; }
    void on_pointer_pressed(const PointerEvent& e) override;
    void on_pointer_dragged(const PointerEvent& e) override;
    void on_pointer_released(const PointerEvent& e) override;

  protected:
    void on_hidden() override { let_go(); }

  private:
    void push(const PointerEvent& e);
    void let_go();
    void set(const glm::vec2& v);

    int pointer_ = 0;
    bool held_ = false;
    glm::vec2 value_{0.0f};
};

} // namespace th
