#pragma once
// The saved-state keys of the player's view and display settings (each an int 0/1 unless said),
// shared by the screens that change them and the parts of the game that follow them at once.
namespace th::display_settings {

/// The window fills the screen.
inline constexpr const char* fullscreen_key = "fullscreen";
/// Frames wait for the screen's refresh.
inline constexpr const char* vsync_key = "vsync";
/// The view's field of view without zoom, in degrees (a float).
inline constexpr const char* field_of_view_key = "field_of_view";
/// Looking up and down is reversed.
inline constexpr const char* invert_look_key = "invert_look";

inline constexpr float narrowest_view = 50.0f;
inline constexpr float widest_view = 100.0f;

} // namespace th::display_settings
