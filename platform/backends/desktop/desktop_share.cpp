/*
 * `share` writes the clipboard and leaves a notice, for failure as well as success; `items`,
 * called with the time, turns that notice into one overlay item until it expires. `fresh_` links
 * the two.
 */
#include "platform/backends/desktop/desktop_share.h"

#include "platform/core/log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace th {

void DesktopShare::share(const std::string& headline, const std::string& subject,
                         const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log_warning("share: the clipboard cannot be written ({})", SDL_GetError());
        notice_ = "Sharing is not possible here";
    } else {
        log_info("shared to the clipboard: {} | {} | {}", headline, subject, text);
        notice_ = "Copied to the clipboard: " + text;
    }
    // There is no clock here, so `items` starts the timing at its next call. Sharing again while a
    // notice shows restarts the full time.
    fresh_ = true;
}

std::vector<UiRenderer::OverlayItem> DesktopShare::items(double now, glm::ivec2 size) {
    std::vector<UiRenderer::OverlayItem> out;
    if (notice_.empty()) return out;
    if (fresh_) {
        shown_at_ = now;
        fresh_ = false;
    }
    if (now - shown_at_ > notice_seconds) {
        notice_.clear();
        return out;
    }
    // Sizes are set for a screen 720 high and scale with the height. At 1920 x 1080 the unit is
    // 1.5: the centre is at y 960, the half width is min(864, 840) = 840 and the text is 30
    // pixels.
    const float unit = static_cast<float>(size.y) / 720.0f;
    const glm::vec2 centre(size.x * 0.5f, size.y - 80.0f * unit);
    const glm::vec2 half(std::min(size.x * 0.45f, 560.0f * unit), 28.0f * unit);
    UiRenderer::OverlayItem note;
    note.rect = {centre - half, centre + half};
    note.colour = {0.08f, 0.1f, 0.09f, 0.9f};
    note.radius = 10.0f * unit;
    note.text = notice_;
    note.text_pixels = std::max(8, static_cast<int>(std::lround(20.0f * unit)));
    out.push_back(note);
    return out;
}

} // namespace th
