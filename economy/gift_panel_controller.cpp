/*
 * On each showing, makes the crate visible and schedules the switch from the panel's animation to
 * the crate's.
 */
#include "economy/gift_panel_controller.h"

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(GiftPanelController, {"OpenCrate", &GiftPanelController::OpenCrate})

void GiftPanelController::on_shown() {
    if (SceneObject* crate = Crate.get()) crate->set_active(true);
    invoke("OpenCrate", time);
}

void GiftPanelController::OpenCrate() {
    // A missing crate or one without an animator is passed over; the panel's own animation still
    // stops.
    if (Animator* own = object().get<Animator>()) own->set_enabled(false);
    if (SceneObject* crate = Crate.get())
        if (Animator* anim = crate->get<Animator>()) anim->set_enabled(true);
}

} // namespace th
