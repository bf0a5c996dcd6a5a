/*
 * Shows the saved clip-size level as a row of icons on the first frame, falling back to level 1
 * without game data.
 */
#include "level/clip_size_manager.h"

#include "menus/game_data.h"

namespace th {

TH_OPERATIONS(clip_size_manager, {"set_bullet_active", &clip_size_manager::set_bullet_active})

void clip_size_manager::on_first_frame() {
    const game_data* choice = game_data::Instance();
    const int level = choice ? choice->ist_clip_size : 1;
    set_bullet_active(level);
    // Becomes the baseline for later calls; set_bullet_active compares with it but leaves it
    // unchanged.
    last_time_bullets = level;
}

void clip_size_manager::set_bullet_active(int numbers) {
    if (numbers < last_time_bullets && fired_bullet_anim) fired_bullet_anim->set_active(true);
    for (size_t k = 1; k < bullets.size(); ++k)
        if (bullets[k]) bullets[k]->set_active(static_cast<int>(k) <= numbers);
}

} // namespace th
