#pragma once
// The radial zoom slider. A finger that presses the slider and then slides down the screen
// zooms in: the value is the share of the way from the height where the very first finger landed
// down to the bottom edge, 0 to 100. The bar fills 155 degrees of its circle for 100 and the knob
// turns with it. While a finger is followed the player's view does not follow that finger
// ("do_not_move" with its id to the player, "now_move" when it lifts), and every move sends
// "fov_radial_slider_value" to the gun. Other fingers are ignored while one is followed.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/input/pointer_handler.h"

namespace th {

class Image;
class UiRect;

class radial_slider_zoom : public Behaviour, public PointerHandler {
    TH_BEHAVIOUR(radial_slider_zoom)
  public:
    static constexpr const char* player_tag = "Player";
    static constexpr const char* gun_tag = "gun";
    /// Degrees of the circle the bar covers at its full value.
    static constexpr float sweep_degrees = 155.0f;

    /// The radial bar; its fill shows the value.
    Handle<Image> _bar;
    /// The knob, turned about the bar's centre.
    Handle<UiRect> button;
    /// Current value, 0 to 100.
    float _value = 0.0f;
    /// A press on the slider began and its finger is being followed.
    bool can_save_value = false;
    /// The finger followed; -1 for none.
    int slider_finger_id = -1;
    /// Height in pixels of the first finger ever followed: the value's reference.
    float start_pos_val = 0.0f;
    bool touch_start = false;
    /// The object tagged "Player", found on the first frame.
    ObjectHandle player_obj;

    /// Shows `value` on the bar and the knob; 100 and above, or below 0, change nothing.
    void value_change(float value);

    uint8_t pointer_interest() const override { return press; }
    void on_pointer_pressed(const PointerEvent&) override { can_save_value = true; }

  protected:
    void on_first_frame() override;
    void on_after_frame() override;

  private:
    void let_go();
};

} // namespace th
