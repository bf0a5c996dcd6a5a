/*
 * Adjusts an already built HUD to the input device: it marks the touch controls, gives the
 * tutorial hints their wording for keys and for a controller, and prepares the crosshair. Parts
 * are found by path, and a missing one is skipped.
 */
#include "scenes/gameplay/device_looks.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/device_look.h"
#include "platform/ui/reticle.h"
#include "platform/ui/ui_rect.h"

namespace th {

namespace {

// Reuses a DeviceLook already on the object, so settings from several passes gather on one
// component. Gives null, after a warning, when the path leads nowhere.
DeviceLook* look_of(SceneObject& play, const char* path) {
    SceneObject* o = play.find_path(path);
    if (!o) {
        log_warning("the HUD has no {} to dress", path);
        return nullptr;
    }
    DeviceLook* d = o->get<DeviceLook>();
    return d ? d : &o->add<DeviceLook>();
}

} // namespace

void add_device_looks(SceneObject& play) {
    // A finger needs these; the mouse, the keys and a controller have their own for each.
    for (const char* control : {"JoyStick", "FireButton", "JumpButton", "CrouchButton",
                                "ZoomButton", "WeaponSwitchButton", "PauseButton"})
        if (DeviceLook* d = look_of(play, control)) d->touch_only = true;
    // Paths and both wordings are kept side by side; a new hint needs only a new entry.
    const struct {
        const char* path;
        const char* keys;
        const char* pad;
    } hints[] = {
        {"JoyStickPanel", "Move with W A S D", "Move with the left stick"},
        {"FirePanel", "Press left mouse to fire", "Pull the right trigger to fire"},
        {"TutorialMian/TutSecondLevel", "Switch your weapon with Tab or the wheel",
         "Switch your weapon with Y"},
    };
    for (const auto& h : hints)
        if (DeviceLook* d = look_of(play, h.path)) {
            d->keys_text = h.keys;
            d->pad_text = h.pad;
        }
    // Unlike the parts above, a missing crosshair is passed over without a warning.
    if (SceneObject* crosshair = play.child("Crosshair")) {
        crosshair->add<Reticle>();
        if (UiRect* r = crosshair->get<UiRect>()) r->size_offset = {44, 44};
    }
}

} // namespace th
