#include "economy/bar_fill.h"

#include "menus/game_data.h"
#include "menus/saved_keys.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"

namespace th {

TH_OPERATIONS(bar_fill, {"fill_bar", &bar_fill::fill_bar})

void bar_fill::on_created() {
    weapon_name = "weapon_" + std::to_string(weapon_number) + "_" + inventory_name;
    if (!Prefs::has(weapon_name)) Prefs::set_int(weapon_name, initial_value);
}

void bar_fill::on_shown() {
    fill_bar();
}

void bar_fill::fill_bar() {
    const int v = Prefs::get_int(weapon_name);
    if (Image* bar = bar_image.get()) bar->set_fill_amount(static_cast<float>(v) * 0.2f);
    // The level's clip display reads the chosen weapon's clip level from here. Every card has a
    // clip bar, so only the chosen weapon's own bar may set it, else the last card shown would.
    if (inventory_name == "clipsize" && weapon_number == keys::weapon_sel_1.read())
        if (game_data* choice = game_data::Instance()) choice->ist_clip_size = v;
}

} // namespace th
