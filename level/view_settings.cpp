/*
 * Copies the saved field of view and inverted look into the zoom and the walker on each frame, so
 * a changed setting needs no notification; either handle may be empty without stopping the other.
 */
#include "level/view_settings.h"

#include "platform/app/display_settings.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/kit/weapon_zoom.h"
#include "platform/prefs/prefs.h"

#include <algorithm>
#include <cmath>

namespace th {

TH_OPERATIONS(ViewSettings)

void ViewSettings::on_frame() {
    namespace ds = display_settings;
    // Saved reads come from the store's cache: a frame's look costs nothing.
    if (WeaponZoom* z = zoom.get()) {
        float fov = Prefs::has(ds::field_of_view_key)
                        ? Prefs::get_float(ds::field_of_view_key, level_field_of_view)
                        : level_field_of_view;
        // Has to precede the clamp, which lets a value that is not a number through.
        if (!std::isfinite(fov)) fov = level_field_of_view;
        fov = std::clamp(fov, ds::narrowest_view, ds::widest_view);
        // On a change the present zoom is sent again, as 0.25 * 100 = 25 for example, so the view
        // is worked out from the new base.
        if (fov != z->normalFieldOfView) {
            z->normalFieldOfView = fov;
            z->fov_radial_slider_value(z->zoom() * 100.0f);
        }
    }
    if (FPSRigidBodyWalker* w = walker.get())
        w->invertLook = Prefs::get_int(ds::invert_look_key) != 0;
}

} // namespace th
