/*
 * Waits a frame, measures how far the current level's slot lies from a reference object, then
 * moves the strip by that distance in equal steps, one a frame. The routine works out both end
 * places and raises `start`; the frame handler moves the strip while `start` is up, and arriving,
 * a drag or hiding lowers it.
 */
#include "menus/level_selection_scroll.h"

#include "menus/level_next_controller.h"
#include "menus/saved_keys.h"
#include "menus/strip_motion.h"
#include "platform/core/scene_object.h"

#include <algorithm>
#include <cmath>

namespace th {

TH_OPERATIONS(LevelSelectionScroll, {"StartDrag", &LevelSelectionScroll::StartDrag})

void LevelSelectionScroll::on_shown() {
    start_routine(prepare());
}

Routine LevelSelectionScroll::prepare() {
    co_await wait_frames(1);
    SceneObject* strip = panel.get();
    if (!strip) co_return;
    // With 20 frames this is 0.05, so the first moving frame already leaves the starting place.
    time_Fac = 1.0f / frames;
    OriginalPos_PanelObj = flat_position(*strip);
    // Before this point the original place is still zero, and hiding must not move the strip
    // there.
    placed_ = true;
    if (auto* grid = object().get_in_parents<level_next_controller>())
        Levels_Unlocked = grid->unlocked_levels;
    const int u = keys::levels_unlocked.read();
    // A saved 41 or more slides to level 1, while 40 stays 40.
    UnLocked_Level = u > level_next_controller::levels_covered ? 1 : u;
    // A slot list that ends before the current level gives nothing to slide to.
    if (UnLocked_Level < 0 || static_cast<size_t>(UnLocked_Level) >= Levels_Unlocked.size())
        co_return;
    SceneObject* target = Levels_Unlocked[static_cast<size_t>(UnLocked_Level)].get();
    if (!target || !Com1) co_return;
    const glm::vec3 reference = flat_position(*Com1);
    const glm::vec3 slot = flat_position(*target);
    // The distance has no sign; the strip always goes toward smaller x or larger y. With the
    // reference at x 100 and the slot at x 500, the strip's x falls by 400.
    distance = Scroll_Type == HORIZONTAL ? std::fabs(reference.x - slot.x)
                                         : std::fabs(reference.y - slot.y);
    InitalPos = flat_position(*strip);
    DestPos = InitalPos;
    if (Scroll_Type == HORIZONTAL)
        DestPos.x -= distance;
    else
        DestPos.y += distance;
    start = true;
}

void LevelSelectionScroll::on_frame() {
    if (!start) return;
    SceneObject* strip = panel.get();
    if (time_Fac > 1.0f) {
        // Twenty steps of 1/20 add up to a little over 1 in floats, which would end the slide one
        // step short of the place it slides to.
        if (strip) place_flat(*strip, DestPos);
        start = false;
        return;
    }
    if (strip) place_flat(*strip, glm::mix(InitalPos, DestPos, std::clamp(time_Fac, 0.0f, 1.0f)));
    time_Fac += 1.0f / frames;
}

void LevelSelectionScroll::on_hidden() {
    start = false;
    if (SceneObject* strip = panel.get(); strip && placed_)
        place_flat(*strip, OriginalPos_PanelObj);
}

void LevelSelectionScroll::StartDrag() {
    start = false;
}

} // namespace th
