#pragma once
// The ad network's surfaces in the window: the full-screen ad card of an interstitial or a
// rewarded video ("Advertisement", one of the built-in ad pictures, its title and line, a
// countdown, a skip button where the kind allows it and a close button once the countdown is
// over), and the banner strip at the bottom centre while the network shows its banner.
//
// While a card is up it takes every click: the game underneath gets none. A click on the
// picture is the ad's "clicked" callback; skip and close end the show.
#include "platform/backends/desktop/ui_renderer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace th {

class Picture;

class AdOverlay {
  public:
    struct Card {
        std::shared_ptr<const Picture> picture;
        std::string title;
        std::string line;
    };

    /// Reads the built-in ads from `folder` (cards.toml and its pictures); a missing or broken
    /// file is logged and the cards are drawn without pictures.
    void load(const std::filesystem::path& folder);
    const std::vector<Card>& cards() const { return cards_; }

    /// What to draw for the network's state now, on a screen of `size` pixels.
    std::vector<UiRenderer::OverlayItem> items(glm::ivec2 size) const;
    /// A click at `point` (pixels from the bottom left); true when the ad card took it.
    bool click(glm::vec2 point, glm::ivec2 size);
    /// Escape on the card: presses its button as a click would (closes it once its close button
    /// shows, skips it where a skip shows); true when a card is up, which takes the key.
    bool back();
    /// An ad card is up.
    static bool covering();

    /// Where the card's parts lie on a screen of `size` (tests and clicks).
    struct Layout {
        ScreenRect picture;
        ScreenRect button;
        ScreenRect banner;
    };
    static Layout layout(glm::ivec2 size);

  private:
    void press_button();

    std::vector<Card> cards_;
    Card banner_;
};

} // namespace th
