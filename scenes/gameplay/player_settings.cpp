#include "scenes/gameplay/player_settings.h"

#include "menus/saved_keys.h"
#include "menus/sensitivity_value.h"
#include "platform/kit/fps_rigid_body_walker.h"

#include <algorithm>
#include <cmath>

namespace th {

void apply_player_settings(const PlayerRig& rig) {
    FPSRigidBodyWalker* walker = rig.walker;
    if (!walker) return;
    walker->sensitivity *= sensitivity_value::saved_look_speed();
    // Read as the speed slider reads it (0.5, the middle, when nothing is saved), saving nothing;
    // held to the look's limits, so the slider's far left still walks.
    const float setting = keys::PlayerSen.read();
    const float move = std::isnan(setting) ? 1.0f
                                           : std::clamp(2.0f * setting, sensitivity_value::lowest,
                                                        sensitivity_value::highest);
    walker->walkSpeed *= move;
}

} // namespace th
