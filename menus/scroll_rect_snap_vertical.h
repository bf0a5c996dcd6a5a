#pragma once
// Pulls a vertical level strip back inside its first and last button whenever it is not being
// dragged.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class RectTransform;

class ScrollRectSnap_vertical : public Behaviour {
    TH_BEHAVIOUR(ScrollRectSnap_vertical)
  public:
    // Set in the scene.
    Handle<RectTransform> panel;
    std::vector<Handle<RectTransform>> bttn;

    // Run-time.
    bool dragging = false;

    void StartDrag();
    void EndDrag();

  protected:
    void on_frame() override;
};

} // namespace th
