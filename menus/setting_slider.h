#pragma once
// A setting's slider: the slider runs from `lowest` to `highest`; moving it saves the value
// under `key` (a float) at once and its read-out shows it as a whole number; shown again, it
// takes the saved value (`default_value` when none was saved).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>

namespace th {

class Slider;
class TextLabel;

class SettingSlider : public Behaviour {
    TH_BEHAVIOUR(SettingSlider)
  public:
    // Set in the scene.
    std::string key;
    float lowest = 0.0f;
    float highest = 1.0f;
    float default_value = 0.5f;
    Handle<Slider> slider;
    Handle<TextLabel> readout;

    /// The saved value, held in the range.
    float value() const;
    /// The slider's change event: saves the value it shows.
    void on_slider_change();

  protected:
    void on_shown() override;
    void on_first_frame() override { on_shown(); }

  private:
    void show(float v);
};

} // namespace th
