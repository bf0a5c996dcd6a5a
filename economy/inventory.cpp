#include "economy/inventory.h"

#include "economy/coin_purse.h"
#include "economy/weapons_upgrade.h"
#include "level/show_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(inventory, {"fill_bar", &inventory::fill_bar},
              {"upgrade_pressed", &inventory::upgrade_pressed})

void inventory::on_created() {
    weapon_name = "weapon_" + std::to_string(weapon_number) + "_" + inventory_name;
    if (!Prefs::has(weapon_name)) Prefs::set_int(weapon_name, initial_value);
}

void inventory::on_shown() {
    fill_bar();
}

void inventory::fill_bar() {
    const int v = Prefs::get_int(weapon_name);
    if (Image* bar = bar_image.get()) bar->set_fill_amount(static_cast<float>(v) * 0.2f);
    TextLabel* label = upgrade_price_text.get();
    if (v < final_value) {
        const size_t next = static_cast<size_t>(std::max(0, v + 1));
        if (next < upgrade_prices.size()) {
            if (label) label->text = std::to_string(upgrade_prices[next]);
        } else {
            // A price list shorter than the stat's levels: nothing is for sale at a made-up price.
            log_error("{}: no upgrade price for level {} of {}", object().name(), next,
                      weapon_name);
            if (label) label->text = "-";
        }
        next_invent_no = v + 1;
    } else {
        if (SceneObject* b = upgrade_btn.get()) b->set_active(false);
        if (label) label->text = "UPGRADED";
        next_invent_no = v;
    }
}

void inventory::upgrade_pressed() {
    const std::string shop = "upgrade of " + weapon_name;
    const std::optional<int> price = CoinPurse::price_of(upgrade_price_text.get(), shop);
    if (!price) return;
    const std::optional<int> coins = CoinPurse::balance(shop);
    if (!coins) return;
    if (*coins >= *price) {
        // The level and its price are saved together: a kill in between neither gives the level
        // away nor takes the coins for nothing.
        Prefs::set_together({{weapon_name, next_invent_no}, {"total_coins", *coins - *price}});
        fill_bar();
        show_values::refresh_all(object().engine());
    } else if (SceneObject* short_of = not_enough_coinobj.get()) {
        short_of->set_active(true);
        // The coin packs come back to the upgrade panel this row is on, which stays open under
        // them, not to whichever panel opened them last.
        if (weapons_upgrade* panel = object().get_in_parents<weapons_upgrade>())
            object().engine().send_message(*short_of, "set_prev_panel", &panel->object());
    }
}

} // namespace th
