#pragma once
// The movement-speed slider: saves its position (0 to 1) as "PlayerSen" and sets the player's
// walking speed to 19 times it (9.5 for the first-run 0.5).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class FPSRigidBodyWalker;
class Slider;

class PlayerSpeedSlider : public Behaviour {
    TH_BEHAVIOUR(PlayerSpeedSlider)
  public:
    /// Walking speed at the slider's far end.
    static constexpr float top_speed = 19.0f;
    /// The walking speed (metres per second) for a saved "PlayerSen" of `setting` (0 to 1).
    static float walk_speed_for(float setting) { return setting * top_speed; }

    // Set in the scene.
    /// The player's movement, whose `walkSpeed` follows the slider.
    Handle<FPSRigidBodyWalker> PlayerWalker;

    // Run-time.
    /// The slider on this object, found when shown.
    Handle<Slider> sen_slider;

    /// Puts the slider at "PlayerSen" (saving 0.5 first when absent) and sets the walking speed.
    void set_value();
    /// The slider's change handler: saves its position held between 0 and 1.
    void OnSliderChange();

  protected:
    void on_shown() override;
};

} // namespace th
