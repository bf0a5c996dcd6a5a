/*
 * Moves the strip toward its last button, frame by frame, until the current level's box comes near
 * the middle collider. Showing resets the position and speed and records that box's size, which
 * hiding later gives to the boxes it restores. Each frame tests for the meeting before it moves
 * the strip. A drag suspends the pull back inside the ends, but not the automatic scroll.
 */
#include "menus/levelSelection_Scroll.h"

#include "menus/saved_keys.h"
#include "menus/strip_motion.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(levelSelection_Scroll, {"StartDrag", &levelSelection_Scroll::StartDrag},
              {"EndDrag", &levelSelection_Scroll::EndDrag})

namespace {
// Empty handles are dropped, so the last element is the last button that still exists, not
// necessarily the last list entry.
std::vector<const UiRect*> buttons_of(const std::vector<Handle<UiRect>>& list) {
    std::vector<const UiRect*> out;
    for (const auto& b : list)
        if (b) out.push_back(b.get());
    return out;
}
} // namespace

SceneObject* levelSelection_Scroll::current_entry() const {
    if (unlocked.size() < 2 || unlocked_level_number < 1) return nullptr;
    // Progress beyond the list falls on its last entry: level 7 with 5 entries gives index 4.
    const size_t at = std::min(static_cast<size_t>(unlocked_level_number), unlocked.size() - 1);
    return unlocked[at].get();
}

// The engine keeps components for an object's life: a box "taken away" here is switched off, and
// "where missing" means switched off or never there.
void levelSelection_Scroll::on_shown() {
    speed = 0.2f;
    if (UiRect* strip = panel.get()) strip->anchored_position = {0.0f, 0.0f};
    start = true;
    unlocked_level_number = keys::levels_unlocked.read();
    if (SceneObject* current = current_entry())
        if (const BoxCollider2D* box = current->get<BoxCollider2D>()) {
            coll_size_x = box->size.x;
            coll_size_y = box->size.y;
        }
    // Capped as in current_entry, so both mean the same level. With level 4 and 10 entries the
    // boxes of 1 to 3 go off; the current one must stay on to meet the middle.
    const int current = std::min(unlocked_level_number, static_cast<int>(unlocked.size()) - 1);
    for (int i = 1; i < current; ++i)
        if (SceneObject* level = unlocked[static_cast<size_t>(i)].get())
            if (BoxCollider2D* box = level->get<BoxCollider2D>()) box->set_enabled(false);
}

void levelSelection_Scroll::on_frame() {
    if (SceneObject* current = current_entry())
        if (BoxCollider2D* box = current->get<BoxCollider2D>(); box && box->enabled() && mid_coll)
            if (flat_gap(*box, *mid_coll) < meet_distance) {
                // Ends the automatic scroll; from here speed serves the pull inside the ends, at
                // 10 instead of 0.2. With its box off, this branch does not run again during this
                // showing.
                start = false;
                speed = 10.0f;
                box->set_enabled(false);
            }
    UiRect* strip = panel.get();
    if (!strip) return;
    const std::vector<const UiRect*> buttons = buttons_of(bttn);
    if (start && !buttons.empty()) {
        const glm::vec2 last = buttons.back()->anchored_position;
        // The strip moves against the button's offset to bring it to the origin: a last button at
        // x 900 gives the target -900.
        LerpToBttn(Scroll_Type == HORIZONTAL ? -last.x : -last.y);
    }
    if (!dragging) keep_strip_inside(*strip, buttons, Scroll_Type, strip_step(speed));
}

void levelSelection_Scroll::on_hidden() {
    for (size_t i = 1; i < unlocked.size(); ++i) {
        SceneObject* level = unlocked[i].get();
        if (!level) continue;
        if (!level->get<RigidBody2D>()) level->add<RigidBody2D>();
        BoxCollider2D* box = level->get<BoxCollider2D>();
        if (!box)
            box = &level->add<BoxCollider2D>();
        else if (box->enabled())
            continue;
        // Reached by a box that was off or has just been added; one that was still on has been
        // skipped and keeps its own size.
        box->set_enabled(true);
        box->size = {coll_size_x, coll_size_y};
    }
}

void levelSelection_Scroll::LerpToBttn(float target) {
    if (UiRect* strip = panel.get())
        move_strip_toward(*strip, Scroll_Type, target, strip_step(speed));
}

void levelSelection_Scroll::StartDrag() {
    dragging = true;
}

void levelSelection_Scroll::EndDrag() {
    dragging = false;
}

} // namespace th
