#pragma once
// The look-sensitivity slider of the settings: the slider shows half the saved "sen_value", and
// moving it saves twice its position, held between 0.1 and 2.0.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class Slider;

class sensitivity_value : public Behaviour {
    TH_BEHAVIOUR(sensitivity_value)
  public:
    /// Lowest and highest sensitivity saved.
    static constexpr float lowest = 0.1f;
    static constexpr float highest = 2.0f;

    // Set in the scene.
    /// The slider, range 0 to 1.
    Handle<Slider> sen_slider;

    /// The look speed the level plays with: the saved "sen_value" held to the limits, 1 when
    /// nothing is saved.
    static float saved_look_speed();

    /// Puts the slider at half of "sen_value"; a fresh installation without the key saves 1.0
    /// first.
    void set_value();
    /// The slider's change handler: saves twice its position, held to the limits.
    void on_slider_change();

  protected:
    void on_shown() override;
    void on_first_frame() override;
};

} // namespace th
