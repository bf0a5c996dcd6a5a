/*
 * Toggles two animator flags from alter, which holds the direction of the next press: true slides
 * out, false slides back.
 */
#include "ads/i_button_listner_script.h"

#include "platform/animation/animator.h"

namespace th {

TH_OPERATIONS(i_button_listner_script,
              {"i_button_listner", &i_button_listner_script::i_button_listner})

void i_button_listner_script::i_button_listner() {
    Animator* animator = privacy_policy_button ? privacy_policy_button->get<Animator>() : nullptr;
    if (alter) {
        // The opposite flag is cleared first, so this handler never sets both together; alter
        // flips even without an animator.
        if (animator) {
            animator->set_bool("move_back", false);
            animator->set_bool("move_out", true);
        }
        alter = false;
    } else {
        alter = true;
        if (animator) {
            animator->set_bool("move_out", false);
            animator->set_bool("move_back", true);
        }
    }
}

} // namespace th
