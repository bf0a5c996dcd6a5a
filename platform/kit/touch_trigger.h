#pragma once
// The on-screen fire button, on a UI element: the trigger is held while a finger is down on it.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_handler.h"

namespace th {

class WeaponBehaviorComponent;

class TouchTrigger : public Behaviour, public PointerHandler {
    TH_BEHAVIOUR(TouchTrigger)
  public:
    Handle<WeaponBehaviorComponent> trigger;

    /// A finger is down on the button.
    bool held() const { return fingers_ > 0; }

    uint8_t pointer_interest() const override { return press; }
    void on_pointer_pressed(const PointerEvent& e) override;
    void on_pointer_released(const PointerEvent& e) override;

  protected:
    void on_hidden() override;

  private:
    int fingers_ = 0;
};

} // namespace th
