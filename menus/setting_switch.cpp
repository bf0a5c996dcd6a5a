/*
 * Keeps no copy of the setting: flipping and drawing both read the saved int, so toggle must store
 * before it shows.
 */
#include "menus/setting_switch.h"

#include "menus/menu_sound.h"
#include "platform/core/scene_object.h"
#include "platform/prefs/prefs.h"

namespace th {

TH_OPERATIONS(SettingSwitch, {"toggle", &SettingSwitch::toggle})

bool SettingSwitch::on() const {
    // Any nonzero int counts as on: a saved 5 flips to 0.
    return Prefs::has(key) ? Prefs::get_int(key) != 0 : default_on;
}

void SettingSwitch::toggle() {
    Prefs::set_int(key, on() ? 0 : 1);
    show();
    send_to_main_camera("Click");
}

void SettingSwitch::show() {
    const bool now = on();
    if (SceneObject* f = on_face.get()) f->set_active(now);
    if (SceneObject* f = off_face.get()) f->set_active(!now);
}

} // namespace th
