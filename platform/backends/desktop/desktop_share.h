#pragma once
// Sharing on the desktop: the shared text goes to the clipboard and a short notice over the
// window says so, for a few seconds.
#include "platform/backends/desktop/ui_renderer.h"
#include "platform/services/share_service.h"

#include <string>
#include <vector>

namespace th {

class DesktopShare : public ShareService {
  public:
    static constexpr double notice_seconds = 3.0;
    void share(const std::string& headline, const std::string& subject,
               const std::string& text) override;
    /// The notice to draw at `now` (seconds of real time) on a screen of `size` pixels.
    std::vector<UiRenderer::OverlayItem> items(double now, glm::ivec2 size);
    /// The notice's words while it shows (empty otherwise).
    const std::string& notice() const { return notice_; }

  private:
    std::string notice_;
    double shown_at_ = -1.0; // set when the notice is first drawn
    bool fresh_ = false;
};

} // namespace th
