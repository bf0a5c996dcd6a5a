#pragma once
// A UI toggle: on or off, flipped by a click when interactable. The value-changed listeners run
// only when the state actually changes; the checkmark graphic, when set, is shown while on (set
// the state again to bring a newly assigned checkmark into line).
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_handler.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_graphic.h"

namespace th {

class Toggle : public Component, public PointerHandler {
    TH_COMPONENT(Toggle)
  public:
    bool interactable = true;
    bool enabled = true;
    Handle<UiGraphic> checkmark;
    UiEvent<bool> on_value_changed;

    bool is_on() const { return on_; }
    /// Sets the state; the listeners run when it changed.
    void set_on(bool on);
    /// The same, without running the listeners.
    void set_on_without_event(bool on);

    uint8_t pointer_interest() const override { return press; }
    bool takes_pointer() const override { return enabled; }
    void on_pointer_clicked(const PointerEvent&) override;

  private:
    void apply(bool on, bool notify);
    bool on_ = false;
};

} // namespace th
