#pragma once
// The settings panel's GRAPHICS button: shows the saved choice (one of its faces "Low", "Medium"
// and "High") when shown, and each click moves to the next choice, saves it and shows it. The
// window reads the saved choice every frame, so the change shows at once.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class GraphicsQualityButton : public Behaviour {
    TH_BEHAVIOUR(GraphicsQualityButton)
  public:
    // Set in the scene.
    ObjectHandle low;
    ObjectHandle medium;
    ObjectHandle high;

    /// Moves to the next choice, saves it and shows it.
    void cycle();
    /// Shows the saved choice's face.
    void show_saved();

  protected:
    void on_shown() override { show_saved(); }
};

} // namespace th
