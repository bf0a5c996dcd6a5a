/*
 * Dividing the saved level number by the mission size gives the mission reached; the remainder is
 * the number of slots open in it. The lock display needs only the quotient.
 */
#include "menus/mission_sel_locking.h"

#include "menus/menu_sound.h"
#include "menus/saved_keys.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(mission_sel_locking)

int mission_sel_locking::open_count(int unlocked, int mission) {
    // With `unlocked` = 45, `reached` is 1: mission 0 gets 45, mission 1 gets 5 and mission 2 gets
    // 0.
    const int reached = unlocked / levels_in_mission;
    if (reached == mission) return unlocked % levels_in_mission;
    if (reached < mission) return 0;
    return unlocked;
}

void mission_sel_locking::on_shown() {
    levels_unlocked = keys::levels_unlocked.read();
    const int reached = levels_unlocked / levels_in_mission;
    for (int i = 0; i < 3; ++i) {
        const bool open = i <= reached;
        const size_t at = static_cast<size_t>(i);
        // The scene's lists may be short or hold empty entries, so both are checked first.
        if (at < mission_unlocked.size() && mission_unlocked[at])
            mission_unlocked[at]->set_active(open);
        if (at < mission_locked.size() && mission_locked[at]) mission_locked[at]->set_active(!open);
        send_to_main_camera("Click");
    }
}

} // namespace th
