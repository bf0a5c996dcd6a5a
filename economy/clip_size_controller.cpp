/*
 * Draws one weapon's saved clip level as pips and offers the next level's price. Creation saves
 * the starting level if none exists; each showing or "refresh" message redraws from the saved
 * level, which nothing here raises.
 */
#include "economy/clip_size_controller.h"

#include "menus/saved_keys.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(clip_size_controller, {"refresh", &clip_size_controller::refresh})

void clip_size_controller::on_created() {
    weapon_name = std::to_string(weapon_number);
    if (!keys::weapon_clipsize.exists(weapon_number))
        keys::weapon_clipsize.write(weapon_number, initial_value);
}

void clip_size_controller::on_shown() {
    refresh();
}

void clip_size_controller::refresh() {
    const int v = keys::weapon_clipsize.read(weapon_number);
    // Level 1 lights pips 0 and 1.
    for (size_t i = 0; i < blips.size(); ++i)
        if (SceneObject* pip = blips[i].get()) pip->set_active(static_cast<int>(i) <= v);
    TextLabel* label = upgrade_price_text.get();
    // Level 1 looks up entry 2; a list without that entry hides the button, as the highest level
    // does.
    const size_t next = static_cast<size_t>(std::max(0, v + 1));
    if (v < final_value && next < upgrade_prices.size()) {
        if (SceneObject* b = upgrade_btn.get()) b->set_active(true);
        if (label) label->text = std::to_string(upgrade_prices[next]);
    } else {
        if (SceneObject* b = upgrade_btn.get()) b->set_active(false);
        if (label) label->text.clear();
    }
}

} // namespace th
