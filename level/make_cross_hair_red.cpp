#include "level/make_cross_hair_red.h"

#include "platform/app/camera.h"
#include "platform/app/screen.h"
#include "platform/core/scene_object.h"
#include "platform/kit/weapon_behavior_component.h"
#include "platform/ui/image.h"

namespace th {

TH_OPERATIONS(MakeCrossHairRed)

void MakeCrossHairRed::on_first_frame() {
    // Halved as whole numbers first: an odd screen width puts the aim on the pixel left of the
    // exact middle.
    screen_width_mid = static_cast<float>(Screen::width() / 2);
    screen_height_mid = static_cast<float>(Screen::height() / 2);
}

void MakeCrossHairRed::on_frame() {
    if (!IsAutoShootAllowed) return;
    const Camera* cam = Camera::main();
    if (!cam) return;
    const auto hit = Physics::raycast(cam->screen_point_to_ray(screen_width_mid, screen_height_mid),
                                      range, layerMask);
    if (!hit) return;
    Image* crosshair = _CrossHairImage.get();
    if (hit->root && hit->root->tag() == enemy_tag) {
        if (crosshair) crosshair->colour = red;
        // The kit decides whether a shot actually leaves (rate of fire, magazine, reload).
        if (WeaponBehaviorComponent* trigger = object().get<WeaponBehaviorComponent>())
            trigger->Fire();
    } else if (crosshair) {
        crosshair->colour = white;
    }
}

} // namespace th
