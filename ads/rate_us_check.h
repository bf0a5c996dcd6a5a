#pragma once
// A rate button that becomes a more-games button once the player declined to rate: the saved
// answer "yes_no_rate_us" decides the icon (when `Do_Rate_Us_Things` runs) and the address
// opened (at every press).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/sprite.h"

namespace th {

class Image;
class UiIcon;

class rate_us_check : public Behaviour {
    TH_BEHAVIOUR(rate_us_check)
  public:
    Handle<Image> icon;
    Sprite more_Games;
    Sprite rate_us;
    /// The button's words: the one for rating shows until the player declined, then the one
    /// for more games (either may be unset).
    ObjectHandle rate_caption;
    ObjectHandle more_games_caption;
    /// The game's own icon on the button (may be unset): the star until the player declined,
    /// then the more-games one.
    Handle<UiIcon> badge;

    /// Makes `call_listner` the button's only click handler; shows the more-games icon once the
    /// player declined to rate.
    void Do_Rate_Us_Things();
    /// Opens the more-games page once the player declined to rate, else the rating page.
    void call_listner();

  protected:
    void on_shown() override;
    void on_first_frame() override { Do_Rate_Us_Things(); }
};

} // namespace th
