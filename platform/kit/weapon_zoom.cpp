/*
 * Turns a slider value into a stored zoom fraction and blends the camera's field of view from it,
 * again on each weapon change.
 */
#include "platform/kit/weapon_zoom.h"

#include "platform/app/camera.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/weapon_behavior.h"

#include <algorithm>
#include <cmath>

namespace th {

TH_OPERATIONS(WeaponZoom, {"fov_radial_slider_value", &WeaponZoom::fov_radial_slider_value})

void WeaponZoom::on_first_frame() {
    PlayerWeapons* weapons = playerWeapons.get();
    if (!weapons || listening_) return;
    listening_ = true;
    // The listener holds a handle, so a change raised after this component is gone does nothing.
    weapons->onWeaponChanged.add([self = Handle<WeaponZoom>(this)](int) {
        if (WeaponZoom* z = self.get()) z->apply();
    });
}

void WeaponZoom::fov_radial_slider_value(float value) {
    zoom_ = std::isfinite(value) ? std::clamp(value, 0.0f, 100.0f) / 100.0f : 0.0f;
    apply();
}

void WeaponZoom::apply() {
    Camera* cam = camera.get();
    if (!cam) return;
    const PlayerWeapons* weapons = playerWeapons.get();
    const WeaponBehavior* w = weapons ? weapons->current() : nullptr;
    const float zoomed = w ? w->zoomFieldOfView : normalFieldOfView;
    // With 60 normal, 30 zoomed and the slider at 50, this gives 60 - 30 × 0.5 = 45 degrees.
    cam->field_of_view = normalFieldOfView + (zoomed - normalFieldOfView) * zoom_;
}

} // namespace th
