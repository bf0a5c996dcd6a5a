// From SDL's keys and window points to the game's keys and screen pixels.
#include "platform/backends/desktop/sdl_input.h"

#include <gtest/gtest.h>

namespace th {
namespace {

// Checks the two conversions of desktop input against tables of cases: SDL scancodes to the game's
// keys, and window points to screen pixels. Both are static functions that take all they need as
// arguments, so no window is opened. A scancode stands for a key's place on the keyboard, not for
// the letter printed on it.
TEST(SdlInput, KeysMapByTheirPlace) {
    // Both Enter keys give the same key, while F11 and the keypad's 5 give Key::count, the answer
    // for a scancode without a match.
    const struct {
        SDL_Scancode code;
        Key key;
    } cases[] = {
        {SDL_SCANCODE_A, Key::a},
        {SDL_SCANCODE_W, Key::w},
        {SDL_SCANCODE_Z, Key::z},
        {SDL_SCANCODE_1, Key::digit_1},
        {SDL_SCANCODE_9, Key::digit_9},
        {SDL_SCANCODE_0, Key::digit_0},
        {SDL_SCANCODE_SPACE, Key::space},
        {SDL_SCANCODE_ESCAPE, Key::escape},
        {SDL_SCANCODE_RETURN, Key::enter},
        {SDL_SCANCODE_KP_ENTER, Key::enter},
        {SDL_SCANCODE_LEFT, Key::left},
        {SDL_SCANCODE_DOWN, Key::down},
        {SDL_SCANCODE_LSHIFT, Key::left_shift},
        {SDL_SCANCODE_RALT, Key::right_alt},
        {SDL_SCANCODE_TAB, Key::tab},
        {SDL_SCANCODE_F11, Key::count},
        {SDL_SCANCODE_KP_5, Key::count},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SdlInput::key_of(c.code), c.key) << SDL_GetScancodeName(c.code);
    // Every letter lands on its own key.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(key_name(SdlInput::key_of(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i))),
                  std::string(1, static_cast<char>('a' + i)));
}

TEST(SdlInput, WindowPointsBecomePixelsFromTheBottomLeft) {
    const struct {
        glm::vec2 window;
        glm::ivec2 window_size, drawable;
        glm::vec2 screen;
    } cases[] = {
        {{0, 0}, {1280, 720}, {1280, 720}, {0, 720}},
        {{1280, 720}, {1280, 720}, {1280, 720}, {1280, 0}},
        {{100, 20}, {1280, 720}, {1280, 720}, {100, 700}},
        // A high-density display: twice the pixels of the window's points.
        {{100, 20}, {640, 360}, {1280, 720}, {200, 680}},
        {{320, 180}, {640, 360}, {1280, 720}, {640, 360}},
    };
    for (const auto& c : cases) {
        // Points are scaled, then flipped: (100, 20) in the 640 x 360 window doubles to (200, 40),
        // and 720 - 40 gives y = 680.
        const glm::vec2 s = SdlInput::to_screen(c.window, c.window_size, c.drawable);
        EXPECT_EQ(s, c.screen) << c.window.x << "," << c.window.y;
    }
}

} // namespace
} // namespace th
