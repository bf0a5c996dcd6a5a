/*
 * Shows a long run of levels on one set of reused slots, a page at a time. Showing works out the
 * page size, the number of pages and the page that holds the player's progress; CheckLoackUnlock
 * then numbers the slots for that page and switches them between open and locked. Buttons and
 * swipes change count, redraw through the same method and fire an animation trigger. They depend
 * on the page size and count set at showing.
 */
#include "menus/level_next_controller.h"

#include "menus/level_unlocked_handler.h"
#include "menus/main_menu_1.h"
#include "menus/mission_sel_locking.h"
#include "menus/saved_keys.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/text_label.h"

#include <algorithm>
#include <string>

namespace th {

TH_OPERATIONS(level_next_controller, {"CheckLoackUnlock", &level_next_controller::CheckLoackUnlock},
              {"next_btn_click", &level_next_controller::next_btn_click},
              {"pre_btn_click", &level_next_controller::pre_btn_click})

namespace {
// Gives null for an index outside the list as well as for an empty handle, so the list of locks
// may be shorter than the list of slots.
SceneObject* entry(const std::vector<ObjectHandle>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get()
                                                          : nullptr;
}
void set_text(const Handle<TextLabel>& label, const std::string& text) {
    if (TextLabel* t = label.get()) t->text = text;
}
} // namespace

void level_next_controller::on_shown() {
    // Entry 0 is not used, so 11 entries make pages of 10. A list of one entry or none stops
    // below, ahead of the divisions by this number.
    LevelsInPanel = static_cast<int>(unlocked_levels.size()) - 1;
    if (LevelsInPanel < 1) {
        log_warning("level pages on '{}' have no slots; nothing to show", object().name());
        return;
    }
    // More slots than levels still makes one page.
    TotalPanels = std::max(1, levels_covered / LevelsInPanel);
    level_no = keys::levels_unlocked.read();
    // Progress measured in pages: level 14 with 10 slots gives 1.4.
    panel_no = static_cast<float>(level_no) / static_cast<float>(LevelsInPanel);
    const float x = panel_no;
    bool found = false;
    for (int i = 1; i <= TotalPanels; ++i) {
        // Page i + 1 takes values above i up to and including i + 1: 1.4 gives page 2, and level
        // 20, exactly 2.0, is still page 2. Anything up to 1.0, no progress included, is page 1.
        if (x <= 1.0f) {
            count = 1;
            found = true;
        } else if (static_cast<float>(i) < x && x <= static_cast<float>(i + 1)) {
            count = i + 1;
            found = true;
        }
    }
    // Progress past the page after the last finds no page: show the first, as for the page
    // just after the last.
    if (!found || count > TotalPanels) count = 1;
    CheckLoackUnlock(count);
    if (PanelToOpen) PanelToOpen->set_active(true);
}

void level_next_controller::CheckLoackUnlock(int PanelNo) {
    const int per_page = LevelsInPanel;
    // The highest open level for the current mission; the comparisons below treat lower numbers as
    // open and higher ones as locked.
    const int open =
        mission_sel_locking::open_count(keys::levels_unlocked.read(), main_menu_1::mission_no);
    // The slot index restarts on each page while the level number runs on: page 2 with 10 slots
    // pairs slots 1 to 10 with levels 11 to 20.
    int s = 1;
    for (int d = PanelNo * per_page - per_page + 1; d <= PanelNo * per_page; ++d, ++s) {
        const std::string number = std::to_string(d);
        if (SceneObject* slot = entry(unlocked_levels, s)) {
            auto* data = slot->get<LevelUnlockedHandler>();
            if (data) {
                set_text(data->MyText, number);
                set_text(data->MyOpenText, number);
                set_text(data->MyLockText, number);
            }
            // With open at 12, level 11 shows its Open part, 12 its recent part, and from 13 on
            // the slot is hidden in favour of its lock.
            if (open < d) {
                slot->set_active(false);
            } else {
                slot->set_active(true);
                if (data) {
                    data->MyLevel = d;
                    if (data->recent) data->recent->set_active(open == d);
                    if (data->Open) data->Open->set_active(open != d);
                }
            }
        }
        // The opposite of the slot's own state, so a position with both objects shows exactly one
        // of them.
        if (SceneObject* lock = entry(locked_levels, s)) lock->set_active(open < d);
    }
    if (PanelToOpen) PanelToOpen->set_active(true);
}

void level_next_controller::next_btn_click() {
    // Showing stops early when there are no slots, and then there is no page to turn.
    if (LevelsInPanel < 1) return;
    // Wraps past the end: with 3 pages, page 3 is followed by page 1.
    count = count + 1 > TotalPanels ? 1 : count + 1;
    CheckLoackUnlock(count);
    fire("next");
}

void level_next_controller::pre_btn_click() {
    if (LevelsInPanel < 1) return;
    const int old = count;
    count = count - 1;
    // From page 1 count has already dropped to 0, which the test for negative numbers lets
    // through; the old value is what sends it round to the last page.
    if (old == 1 || count < 0) count = TotalPanels;
    CheckLoackUnlock(count);
    fire("pre");
}

// Without a page object or an animator just the animation is missing, as the callers have already
// redrawn the slots.
void level_next_controller::fire(const char* trigger) {
    if (SceneObject* page = PanelToOpen.get())
        if (auto* animator = page->get<Animator>()) animator->set_trigger(trigger);
}

void level_next_controller::on_frame() {
    Swipe();
}

// The first finger only: a swipe mostly sideways turns the page, to the right back and to the
// left on; steeper swipes and taps turn nothing.
void level_next_controller::Swipe() {
    if (Input::touch_count() < 1) return;
    const Touch t = Input::touch(0);
    // Kept in a field because the release arrives in a later frame than the press.
    if (t.phase == TouchPhase::began) firstPressPos = t.position;
    if (t.phase != TouchPhase::ended) return;
    secondPressPos = t.position;
    const glm::vec2 moved = secondPressPos - firstPressPos;
    const float length = glm::length(moved);
    currentSwipe = length > 1e-5f ? moved / length : glm::vec2(0.0f);
    // The bound of 0.5 on a unit vector allows just under 30 degrees of slope. The zero vector of
    // a tap passes this test but fails both tests of x.
    const bool sideways = currentSwipe.y > -0.5f && currentSwipe.y < 0.5f;
    if (sideways && currentSwipe.x > 0.0f)
        pre_btn_click();
    else if (sideways && currentSwipe.x < 0.0f)
        next_btn_click();
}

} // namespace th
