#pragma once
// The timed loading bar of the preloading scene: whenever shown it fills over `timeToLoad`
// seconds of game time, shows the percentage with a "%", and when full tells the preloader to
// let the main menu in.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class Image;
class TextLabel;
class preloadingscene;

class fake_loading : public Behaviour {
    TH_BEHAVIOUR(fake_loading)
  public:
    // Set in the scene.
    Handle<TextLabel> PercentageText;
    /// The bar's duration in seconds; the elapsed time once the bar runs.
    float timeToLoad = 5.0f;
    /// The bar (its fill amount, 0 to 1).
    Handle<Image> buttonToLoad;
    Handle<preloadingscene> preloadingscene_script;

    // Run-time.
    /// The bar is filling.
    bool canRun = true;
    /// The duration, copied from `timeToLoad` when the bar starts.
    float originalTime = 0.0f;

  protected:
    void on_shown() override;
    void on_frame() override;
};

} // namespace th
