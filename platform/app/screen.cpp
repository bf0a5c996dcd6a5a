/*
 * Keeps the screen's settings in one process-wide struct; a setter calls nothing in the system and
 * only changes what the getters return.
 */
#include "platform/app/screen.h"

#include <algorithm>

namespace th {

namespace {
struct ScreenState {
    int width = Screen::default_width;
    int height = Screen::default_height;
    ScreenOrientation orientation = ScreenOrientation::landscape_left;
    AutoRotation auto_rotation;
    bool never_sleep = false;
};
ScreenState g_screen;
} // namespace

int Screen::width() {
    return g_screen.width;
}
int Screen::height() {
    return g_screen.height;
}
void Screen::set_size(int width, int height) {
    // The floor of 1 keeps both sizes usable as divisors: 0 by -5 becomes 1 by 1.
    g_screen.width = std::max(width, 1);
    g_screen.height = std::max(height, 1);
}
ScreenOrientation Screen::orientation() {
    return g_screen.orientation;
}
void Screen::set_orientation(ScreenOrientation o) {
    g_screen.orientation = o;
}
AutoRotation Screen::auto_rotation() {
    return g_screen.auto_rotation;
}
void Screen::set_auto_rotation(const AutoRotation& allowed) {
    g_screen.auto_rotation = allowed;
}
bool Screen::never_sleep() {
    return g_screen.never_sleep;
}
void Screen::set_never_sleep(bool on) {
    g_screen.never_sleep = on;
}
void Screen::reset() {
    // Takes the initialisers above, so a new field needs one to be reset properly.
    g_screen = ScreenState{};
}

} // namespace th
