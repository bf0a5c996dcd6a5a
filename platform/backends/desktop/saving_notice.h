#pragma once
// The notice over the window while progress is not being saved: as long as the saved state holds
// changes the disk refused (a full disk, I/O errors), a red band at the top of the screen says so
// and why; it goes once the disk has taken them.
#include "platform/backends/desktop/ui_renderer.h"

#include <string>
#include <vector>

namespace th {

class PrefStore;

class SavingNotice {
  public:
    /// The notice's words for `store`, or empty while everything is saved.
    static std::string words(const PrefStore& store);
    /// The notice to draw for `store` on a screen of `size` pixels (nothing while all is saved).
    static std::vector<UiRenderer::OverlayItem> items(const PrefStore& store, glm::ivec2 size);
};

} // namespace th
