#pragma once
// Pulls a horizontal level strip back inside its first and last button whenever it is not being
// dragged.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class UiRect;

class ScrollRectSnap_CS : public Behaviour {
    TH_BEHAVIOUR(ScrollRectSnap_CS)
  public:
    // Set in the scene.
    Handle<UiRect> panel;
    std::vector<Handle<UiRect>> bttn;

    // Run-time.
    bool dragging = false;

    void StartDrag();
    void EndDrag();

  protected:
    void on_frame() override;
};

} // namespace th
