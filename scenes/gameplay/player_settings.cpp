#include "scenes/gameplay/player_settings.h"

#include "menus/player_speed_slider.h"
#include "menus/saved_keys.h"
#include "menus/sensitivity_value.h"
#include "platform/kit/fps_rigid_body_walker.h"

#include <algorithm>
#include <cmath>

namespace th {

void apply_player_settings(const PlayerRig& rig) {
    FPSRigidBodyWalker* walker = rig.walker;
    if (!walker) return;
    walker->sensitivity = sensitivity_value::saved_look_speed();
    // Read as the speed slider reads it (0.5 when nothing is saved), without saving anything.
    const float setting = keys::PlayerSen.read();
    walker->walkSpeed = PlayerSpeedSlider::walk_speed_for(std::isnan(setting) ? 0.5f : std::clamp(setting, 0.0f, 1.0f));
}

} // namespace th
