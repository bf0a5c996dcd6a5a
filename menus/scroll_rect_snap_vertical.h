#pragma once
// Pulls a vertical level strip back inside its first and last button whenever it is not being
// dragged.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class UiRect;

class ScrollRectSnap_vertical : public Behaviour {
    TH_BEHAVIOUR(ScrollRectSnap_vertical)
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
