#include "audio/sprite_switch.h"

#include "menus/saved_keys.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace th {

TH_OPERATIONS(sprite_switch, {"sprite_swap", &sprite_switch::sprite_swap},
              {"sprite_swap2", &sprite_switch::sprite_swap2})

bool sprite_switch::show(const std::string& mute_value) {
    const bool is_off = mute_value == "yes";
    if (SceneObject* o = on.get()) o->set_active(!is_off);
    if (SceneObject* o = off.get()) o->set_active(is_off);
    if (Image* image = object().get<Image>()) image->sprite = is_off ? OffBg : OnBg;
    return is_off;
}

void sprite_switch::on_created() {
    show(isMusic ? keys::Music.read() : keys::Sound.read());
}

void sprite_switch::on_shown() {
    show(isMusic ? keys::Music.read() : keys::Sound.read());
}

// The two swaps read their own channel whatever `isMusic` says: the main menu sends each to the
// button it belongs to.
void sprite_switch::sprite_swap() {
    keys::music_value.write(show(keys::Music.read()) ? 0.0f : 1.0f);
}

void sprite_switch::sprite_swap2() {
    keys::sound_value.write(show(keys::Sound.read()) ? 0.0f : 1.0f);
}

} // namespace th
