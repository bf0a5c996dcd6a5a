#pragma once
// A scroll strip: a view whose content rectangle a pointer drags along the allowed axes. The
// content moves with the finger (no inertia and no edge limits: the game's own behaviours pull
// it back into place), and the drag-begin and drag-end listeners run as a drag starts and ends.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_handler.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_rect.h"

namespace th {

class ScrollStrip : public Component, public PointerHandler {
    TH_COMPONENT(ScrollStrip)
  public:
    Handle<UiRect> content;
    bool horizontal = true;
    bool vertical = true;
    bool enabled = true;
    UiEvent<> on_drag_begin;
    UiEvent<> on_drag_end;

    /// A drag is under way.
    bool dragging() const { return dragging_; }

    uint8_t pointer_interest() const override { return drag; }
    bool takes_pointer() const override { return enabled; }
    void on_drag_began(const PointerEvent&) override;
    void on_pointer_dragged(const PointerEvent& e) override;
    void on_drag_ended(const PointerEvent&) override;

  private:
    bool dragging_ = false;
};

} // namespace th
