/*
 * Rebuilds the forty-slot level grid whenever it is shown. The saved unlock count and the selected
 * mission go through mission_sel_locking to give the highest open level, and each pair of slot and
 * lock is then set from that one number.
 */
#include "menus/level_selection_locking.h"

#include "menus/level_unlocked_handler.h"
#include "menus/main_menu_1.h"
#include "menus/mission_sel_locking.h"
#include "menus/saved_keys.h"
#include "platform/animation/clip_animation.h"
#include "platform/ui/text_label.h"

#include <string>

namespace th {

TH_OPERATIONS(level_selection_locking)

namespace {
// An index past the end gives null, so callers need only one test for a short list and for an
// empty handle.
SceneObject* entry(const std::vector<ObjectHandle>& list, int i) {
    return static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
}
} // namespace

// A list shorter than the grid leaves the missing slots alone.
void level_selection_locking::on_shown() {
    levels_unlocked = keys::levels_unlocked.read();
    mission_selected = main_menu_1::mission_no;
    const int open = mission_sel_locking::open_count(levels_unlocked, mission_selected);
    // With 5 open, slots 1 to 4 show plain numbers, slot 5 pulses and 6 to 40 show their locks.
    for (int i = 1; i <= slots; ++i) {
        if (SceneObject* slot = entry(unlocked_levels, i)) {
            if (open < i) {
                slot->set_active(false);
            } else {
                if (auto* data = slot->get<LevelUnlockedHandler>()) {
                    data->MyLevel = i;
                    if (TextLabel* t = data->MyText.get()) t->text = std::to_string(i);
                }
                slot->set_active(true);
                if (auto* pulse = slot->get<ClipAnimation>()) {
                    // Off for each open slot first, so the pulse leaves a level that is no longer
                    // the highest.
                    pulse->set_enabled(false);
                    if (open == i) pulse->set_enabled(true);
                }
            }
        }
        if (SceneObject* lock = entry(locked_levels, i)) lock->set_active(open < i);
    }
}

} // namespace th
