#pragma once
// The close-button countdown of the own interstitial: counts down in real time (a pause does not
// stop it), fills its image with the share left, shows the whole seconds left and disappears
// when the time is up, ready for the next showing.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class Image;
class TextLabel;

class timer_counter : public Behaviour {
    TH_BEHAVIOUR(timer_counter)
  public:
    float total_time = 5.0f;
    float end_time = 0.0f;
    float init_time = 0.0f;
    float max_time = 0.0f;
    Handle<Image> filling_image;
    Handle<TextLabel> counter_text;

    /// Fills the image with `total_time` / `max_time` (the argument is not consulted).
    void fill_the_bar(float unused);

  protected:
    void on_shown() override;
    void on_frame() override;
    void on_hidden() override { total_time = max_time; }
    void on_destroyed() override { total_time = max_time; }
};

} // namespace th
