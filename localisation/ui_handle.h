#pragma once
// Marks a language button of the chooser as the current language or not, each time it is shown:
// the button carries the localisation package's `LanguageSetting`; when its language is the
// package's current one the first child (the selected marker) shows and the second hides, and
// the first text label on the button or below it takes the `Selected` tint; otherwise the other
// way round, with `unSelected`.
#include "platform/core/behaviour.h"
#include "platform/ui/colour.h"

namespace th {

class UIHandle : public Behaviour {
    TH_BEHAVIOUR(UIHandle)
  public:
    // Set in the scene.
    Colour32 Selected;
    Colour32 unSelected;

  protected:
    void on_shown() override;
};

} // namespace th
