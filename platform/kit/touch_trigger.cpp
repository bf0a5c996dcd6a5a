#include "platform/kit/touch_trigger.h"

#include "platform/kit/weapon_behavior_component.h"

namespace th {

TH_OPERATIONS(TouchTrigger)

void TouchTrigger::on_pointer_pressed(const PointerEvent&) {
    ++fingers_;
    if (WeaponBehaviorComponent* t = trigger.get()) t->PressTrigger();
}

void TouchTrigger::on_pointer_released(const PointerEvent&) {
    if (fingers_ == 0) return;
    if (--fingers_ == 0)
        if (WeaponBehaviorComponent* t = trigger.get()) t->ReleaseTrigger();
}

void TouchTrigger::on_hidden() {
    // The tutorial hides the button: a finger still on it must not keep firing.
    if (fingers_ > 0)
        if (WeaponBehaviorComponent* t = trigger.get()) t->ReleaseTrigger();
    fingers_ = 0;
}

} // namespace th
