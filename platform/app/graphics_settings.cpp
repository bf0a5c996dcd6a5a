/*
 * Stores the graphics quality as an int in the preferences, with high standing in for missing or
 * out-of-range values.
 */
#include "platform/app/graphics_settings.h"

#include "platform/prefs/prefs.h"

namespace th {

GraphicsQuality GraphicsSettings::saved() {
    const int v = Prefs::get_int(key, static_cast<int>(GraphicsQuality::high));
    return v >= 0 && v <= 2 ? static_cast<GraphicsQuality>(v) : GraphicsQuality::high;
}

void GraphicsSettings::save(GraphicsQuality q) {
    Prefs::set_int(key, static_cast<int>(q));
}

GraphicsQuality GraphicsSettings::next(GraphicsQuality q) {
    // The remainder wraps 2 back to 0.
    return static_cast<GraphicsQuality>((static_cast<int>(q) + 1) % 3);
}

} // namespace th
