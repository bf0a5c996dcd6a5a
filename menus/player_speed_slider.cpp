/*
 * The saved setting drives both the slider and the walking speed: showing the panel and moving the
 * slider both end in `set_value`, which reads the key and updates whichever of the two is present.
 */
#include "menus/player_speed_slider.h"

#include "menus/saved_keys.h"
#include "platform/core/scene_object.h"
#include "platform/kit/fps_rigid_body_walker.h"
#include "platform/ui/slider.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(PlayerSpeedSlider, {"set_value", &PlayerSpeedSlider::set_value},
              {"OnSliderChange", &PlayerSpeedSlider::OnSliderChange})

void PlayerSpeedSlider::on_shown() {
    sen_slider = object().get<Slider>();
    set_value();
}

void PlayerSpeedSlider::set_value() {
    const float v = keys::PlayerSen.read_or_write_default();
    if (Slider* slider = sen_slider.get()) slider->set_value(v);
    if (FPSRigidBodyWalker* walker = PlayerWalker.get()) walker->walkSpeed = walk_speed_for(v);
}

void PlayerSpeedSlider::OnSliderChange() {
    const Slider* slider = sen_slider.get();
    if (!slider) return;
    // Clamped before saving, so a slider value of 1.3 is stored as 1 and gives a speed of 19.
    keys::PlayerSen.write(std::clamp(slider->value(), 0.0f, 1.0f));
    set_value();
}

} // namespace th
