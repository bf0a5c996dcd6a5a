#include "platform/backends/desktop/saving_notice.h"

#include "platform/prefs/pref_store.h"

#include <algorithm>
#include <cmath>

namespace th {

std::string SavingNotice::words(const PrefStore& store) {
    if (store.unsaved() == 0) return {};
    std::string why = store.last_failure();
    if (why.empty()) why = "the disk refuses writes";
    return "Progress is not being saved (" + why +
           "). It is saved as soon as the disk takes writes again.";
}

std::vector<UiRenderer::OverlayItem> SavingNotice::items(const PrefStore& store, glm::ivec2 size) {
    std::vector<UiRenderer::OverlayItem> out;
    const std::string text = words(store);
    if (text.empty()) return out;
    const float unit = static_cast<float>(size.y) / 720.0f;
    // Drawn from the bottom up: the band sits near the top, under the HUD's top row (health,
    // time, kills) and between the radar and the side buttons, clear of the touch controls.
    const glm::vec2 centre(size.x * 0.5f, size.y - 132.0f * unit);
    const glm::vec2 half(std::min(size.x * 0.32f, 410.0f * unit), 17.0f * unit);
    UiRenderer::OverlayItem band;
    band.rect = {centre - half, centre + half};
    band.colour = {0.55f, 0.06f, 0.05f, 0.92f};
    band.radius = 8.0f * unit;
    band.text = text;
    band.text_pixels = std::max(8, static_cast<int>(std::lround(13.0f * unit)));
    out.push_back(band);
    return out;
}

} // namespace th
