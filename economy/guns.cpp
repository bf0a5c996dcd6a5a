/*
 * Keeps one weapon card's faces in step with the saved unlock flag and the saved weapon choice.
 * Creation makes sure the flag exists; refresh() then reads both on each showing and on a
 * "refresh" message.
 */
#include "economy/guns.h"

#include "menus/saved_keys.h"

namespace th {

TH_OPERATIONS(guns, {"refresh", &guns::refresh})

void guns::on_created() {
    weapon_string = std::to_string(this_weapon_no);
    if (!keys::weapons_unlocked.exists(this_weapon_no))
        keys::weapons_unlocked.write(this_weapon_no, 0);
    // Weapon 1 is always owned.
    if (this_weapon_no == 1) keys::weapons_unlocked.write(1, 1);
}

void guns::on_shown() {
    refresh();
}

void guns::refresh() {
    // Any nonzero flag counts as owned.
    const bool owned = keys::weapons_unlocked.read(this_weapon_no) != 0;
    if (SceneObject* o = unlocked_obj.get()) o->set_active(owned);
    if (SceneObject* o = locked_obj.get()) o->set_active(!owned);
    if (SceneObject* o = chosen_obj.get())
        o->set_active(keys::weapon_sel_1.read() == this_weapon_no);
}

} // namespace th
