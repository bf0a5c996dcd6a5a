#pragma once
// The screen the game is shown on: its size in pixels (set by the backend), its orientation and
// which orientations automatic rotation may turn to, and whether it may dim and sleep.
// Screen points are in pixels from the bottom-left corner, x to the right and y up.
namespace th {

enum class ScreenOrientation {
    portrait,
    portrait_upside_down,
    landscape_left,
    landscape_right,
    auto_rotation
};

/// The orientations automatic rotation may choose (a setting of the build).
struct AutoRotation {
    bool portrait = false;
    bool portrait_upside_down = false;
    bool landscape_left = true;
    bool landscape_right = true;
};

class Screen {
  public:
    /// Size of the headless screen, and of every screen until a backend says otherwise.
    static constexpr int default_width = 1280;
    static constexpr int default_height = 720;

    static int width();
    static int height();
    /// Sets the size in pixels (backends, on start and when the window changes); sizes below 1
    /// are taken as 1.
    static void set_size(int width, int height);

    static ScreenOrientation orientation();
    static void set_orientation(ScreenOrientation o);
    static AutoRotation auto_rotation();
    static void set_auto_rotation(const AutoRotation& allowed);

    /// True when the screen is kept from dimming and sleeping.
    static bool never_sleep();
    static void set_never_sleep(bool on);

    /// Back to the start-up settings (program start and tests).
    static void reset();
};

} // namespace th
