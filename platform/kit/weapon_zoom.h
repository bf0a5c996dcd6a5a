#pragma once
// The zoom of the player's view, on the object tagged "gun". The zoom slider sends
// "fov_radial_slider_value" with 0 (no zoom) to 100 (full zoom); the camera's field of view goes
// from `normalFieldOfView` to the weapon in hand's `zoomFieldOfView` in proportion, and follows
// when another weapon is taken in hand. Values outside 0 to 100 are held to them.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class Camera;
class PlayerWeapons;

class WeaponZoom : public Behaviour {
    TH_BEHAVIOUR(WeaponZoom)
  public:
    static constexpr const char* tag = "gun";

    Handle<PlayerWeapons> playerWeapons;
    /// The camera whose field of view zooms.
    Handle<Camera> camera;
    /// Field of view (degrees) with no zoom.
    float normalFieldOfView = 60.0f;

    /// The zoom slider's value, 0 to 100.
    void fov_radial_slider_value(float value);
    /// Zoom now, 0 to 1.
    float zoom() const { return zoom_; }

  protected:
    void on_first_frame() override;

  private:
    void apply();

    float zoom_ = 0.0f;
    bool listening_ = false;
};

} // namespace th
