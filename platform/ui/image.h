#pragma once
// A UI image: a sprite drawn over the element's rectangle in the image's colour (no sprite: a
// plain rectangle of the colour; a broken sprite: nothing). A fill method other than `none`
// shows only `fill_amount` (0 to 1) of it:
// - horizontal: from the left (origin 0) or the right (origin 1);
// - vertical: from the bottom (origin 0) or the top (origin 1);
// - radial_90: a quarter turn about a corner (origin 0 bottom-left, 1 top-left, 2 top-right,
//   3 bottom-right);
// - radial_180: a half turn about the middle of an edge (origin 0 bottom, 1 left, 2 top, 3 right);
// - radial_360: a whole turn about the centre, starting at the bottom (origin 0), left (1),
//   top (2) or right (3);
// the radial ones turning clockwise or not as `fill_clockwise` says.
#include "platform/ui/sprite.h"
#include "platform/ui/ui_graphic.h"

namespace th {

enum class FillMethod { none, horizontal, vertical, radial_90, radial_180, radial_360 };

class Image : public UiGraphic {
    TH_COMPONENT(Image)
  public:
    Sprite sprite;
    FillMethod fill_method = FillMethod::none;
    int fill_origin = 0;
    bool fill_clockwise = true;
    /// Drawn as a framed panel (the window gives it a frame, an edge light and depth); a plain
    /// rectangle of the colour otherwise.
    bool framed = false;
    /// Keep the sprite's proportions inside the rectangle.
    bool preserve_aspect = false;
    /// A shade meant to show what lies under it: drawn in its own alpha even where it covers the
    /// whole screen over another panel (such a backdrop otherwise hides the panel beneath it).
    bool see_through = false;

    float fill_amount() const { return fill_amount_; }
    /// Sets the share shown, held between 0 and 1 (a value that is not a number is taken as 0).
    void set_fill_amount(float amount);
    /// True when drawing it would put something on the screen.
    bool draws() const {
        return enabled && !sprite.broken() && colour.a > 0.0f &&
               (fill_method == FillMethod::none || fill_amount_ > 0.0f);
    }

  private:
    float fill_amount_ = 1.0f;
};

} // namespace th
