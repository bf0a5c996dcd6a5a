/*
 * Moves the object tagged "Player" to its marker on creation; later spawn_gentle_man only raises a
 * flag, and on_frame places one copy per frame until the count is reached or a marker is missing.
 */
#include "level/array_start_pos.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace th {

TH_OPERATIONS(array_start_pos, {"spawn_gentle_man", &array_start_pos::spawn_gentle_man})

void array_start_pos::on_created() {
    if (!player_start_pos) return;
    if (SceneObject* player = object().engine().find_with_tag("Player"))
        player->transform().set_position(player_start_pos->transform().position());
}

void array_start_pos::spawn_gentle_man() {
    yes_spawn = true;
}

void array_start_pos::on_frame() {
    if (!yes_spawn || !is_escape_mission) return;
    // With a count of 3, three frames use markers 0, 1 and 2 and the fourth lowers the flag.
    // temp_var stays at 3, so raising the flag again places nobody.
    if (temp_var == spwan_gentle_man_escape_mission) {
        yes_spawn = false;
        return;
    }
    // The marker list must hold every copy; a short list ends the placement instead of reading
    // past its end.
    if (temp_var < 0 || static_cast<size_t>(temp_var) >= gentle_man_pos_escape_mission.size() ||
        !gentle_man_pos_escape_mission[temp_var]) {
        log_error("array_start_pos on '{}': no marker {} for the escorted person", object().name(),
                  temp_var);
        yes_spawn = false;
        return;
    }
    object().engine().instantiate(gentle_man,
                                  gentle_man_pos_escape_mission[temp_var]->transform().position(),
                                  glm::quat(1, 0, 0, 0));
    ++temp_var;
}

} // namespace th
