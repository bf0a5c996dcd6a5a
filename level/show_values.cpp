/*
 * Reads one saved count, picked by `type`, and writes it into the label as a plain number. The
 * callbacks all end in `show`, which reads the store again instead of reusing the cached members.
 * Code that changes a count therefore has to write it to the store first and call `refresh_all`
 * after.
 */
#include "level/show_values.h"

#include "menus/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/text_label.h"

#include <string>

namespace th {

TH_OPERATIONS(show_values, {"show", &show_values::show})

void show_values::on_created() {
    coins_count = keys::total_coins.read();
    airstrike = keys::air_strike_count.read();
    medic = keys::medic_pack_count.read();
    show();
}

void show_values::on_shown() {
    show();
}
void show_values::on_first_frame() {
    show();
}

void show_values::show() {
    int value = 0;
    switch (type) {
    case value_type::coins:
        value = coins_count = keys::total_coins.read();
        break;
    case value_type::stars:
        value = total_str = star_total();
        break;
    case value_type::medic:
        value = medic = keys::medic_pack_count.read();
        break;
    case value_type::airstrike:
        value = airstrike = keys::air_strike_count.read();
        break;
    // A number outside the enum leaves the label's text as it was.
    default:
        log_info("select your type");
        return;
    }
    if (TextLabel* t = text.get()) t->text = std::to_string(value);
}

int show_values::stars_of(std::string_view digits) {
    // Only the positions the string has are counted, so a short or damaged saved string gives a
    // smaller total instead of a crash. Positions are characters: a character written in several
    // bytes counts once.
    int total = 0;
    int position = 0;
    for (size_t i = 0; i < digits.size() && position <= 30; ++position) {
        const unsigned char c = static_cast<unsigned char>(digits[i]);
        // The lead byte gives the character's length. A character cut off at the end moves `i`
        // past the size, which ends the loop.
        size_t length = 1;
        if (c >= 0xF0)
            length = 4;
        else if (c >= 0xE0)
            length = 3;
        else if (c >= 0xC0)
            length = 2;
        // For "05x2" position 0 is skipped, then 5 - 1 + 2 gives 6.
        if (position >= 1) total += c >= '0' && c <= '9' ? c - '0' : -1;
        i += length;
    }
    return total;
}

int show_values::star_total() {
    return stars_of(keys::stars_value1.read()) + stars_of(keys::stars_value2.read()) +
           stars_of(keys::stars_value3.read());
}

void show_values::refresh_all(Engine& engine) {
    for (show_values* label : engine.find_objects_of_type<show_values>())
        label->show();
}

} // namespace th
