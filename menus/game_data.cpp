/*
 * Passes the weapon number straight to and from the saved key, keeping no copy here.
 */
#include "menus/game_data.h"

#include "menus/saved_keys.h"

namespace th {

TH_OPERATIONS(game_data)

int game_data::ist_weapon_no() const {
    return keys::weapon_sel_1.read_or_write_default();
}

void game_data::ist_weapon_no(int value) {
    keys::weapon_sel_1.write(value);
}

} // namespace th
