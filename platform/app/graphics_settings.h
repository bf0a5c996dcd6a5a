#pragma once
// How much the window draws, chosen by the player (low, medium or high) and saved as
// "graphics_quality" (0, 1, 2): shadows from the sun, the share of particles, and the resolution
// the world is drawn at. Read by the window every frame, so a change shows at once. Headless runs
// draw nothing and never read it.
#include <string_view>

namespace th {

enum class GraphicsQuality { low = 0, medium = 1, high = 2 };

class GraphicsSettings {
  public:
    static constexpr std::string_view key = "graphics_quality";
    /// The saved choice; high when nothing (or something out of range) is saved.
    static GraphicsQuality saved();
    /// Saves `q`.
    static void save(GraphicsQuality q);
    /// The choice after `q`, round from high back to low.
    static GraphicsQuality next(GraphicsQuality q);
};

} // namespace th
