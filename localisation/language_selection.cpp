/*
 * Turns the first finger's press and release into presses of the page buttons. The touch is polled
 * each frame: the start position waits in firstPressPos until the release, when the direction
 * between the two points decides. Both buttons store count, as on_shown read it, and send a click
 * to the main camera.
 */
#include "localisation/language_selection.h"

#include "menus/menu_sound.h"
#include "menus/saved_keys.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace th {

TH_OPERATIONS(language_selection, {"_set_pref_value", &language_selection::_set_pref_value},
              {"next_Store_btn_click", &language_selection::next_Store_btn_click},
              {"prev_Store_btn_click", &language_selection::prev_Store_btn_click},
              {"Swipe", &language_selection::Swipe})

void language_selection::on_shown() {
    if (!keys::SelLangPanel.exists()) keys::SelLangPanel.write(1);
    count = keys::SelLangPanel.read();
    keys::SelLangPanel.write(count);
}

void language_selection::_set_pref_value(int num) {
    keys::SelLangPanel.write(num);
}

void language_selection::next_Store_btn_click() {
    _set_pref_value(count);
    send_to_main_camera("Click");
}

void language_selection::prev_Store_btn_click() {
    _set_pref_value(count);
    send_to_main_camera("Click");
}

void language_selection::Swipe() {
    if (Input::touch_count() == 0) return;
    const Touch t = Input::touch(0);
    if (t.phase == TouchPhase::began) {
        firstPressPos = t.position;
        return;
    }
    if (t.phase != TouchPhase::ended) return;
    secondPressPos = t.position;
    currentSwipe = secondPressPos - firstPressPos;
    const float length = glm::length(currentSwipe);
    // A tap has almost no length to divide by; it becomes the zero vector, which points neither
    // way and presses nothing.
    currentSwipe = length > 1e-5f ? currentSwipe / length : glm::vec2(0.0f);
    // On a unit vector this means less than 30 degrees from the horizontal: a move of (30, 10) has
    // y about 0.32 and counts, (10, 10) has 0.71 and does not.
    const bool level = currentSwipe.y > -0.5f && currentSwipe.y < 0.5f;
    if (level && currentSwipe.x > 0.0f) {
        prev_Store_btn_click();
        log_info("left swipe");
    } else if (currentSwipe.x < 0.0f && level) {
        log_info("right swipe");
        next_Store_btn_click();
    }
}

} // namespace th
