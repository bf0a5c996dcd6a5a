#pragma once
// The auto-fire aid, on the player object next to the kit's player and trigger. While the switch
// is on it looks every frame from the main camera through the middle of the screen: over an
// enemy (anything whose topmost parent is tagged "Flesh", an arm or the head as well as the body)
// the crosshair turns red and the trigger is pulled; over anything else it turns white; over
// nothing it keeps its tint. With the switch off it does nothing at all.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/physics/physics.h"
#include "platform/ui/colour.h"

namespace th {

class Image;

class MakeCrossHairRed : public Behaviour {
    TH_BEHAVIOUR(MakeCrossHairRed)
  public:
    static constexpr const char* enemy_tag = "Flesh";
    static inline const Colour red{1, 0, 0, 1};
    static inline const Colour white{1, 1, 1, 1};

    /// The auto-fire switch; the HUD sets and clears it.
    bool IsAutoShootAllowed = false;
    /// The crosshair picture that is tinted.
    Handle<Image> _CrossHairImage;
    /// Layers the aiming ray can hit.
    LayerMask layerMask = Physics::all_layers;
    /// Greatest ray length.
    float range = 50000.0f;
    /// The screen's middle in pixels, taken on the first frame.
    float screen_width_mid = 0.0f;
    float screen_height_mid = 0.0f;

  protected:
    void on_first_frame() override;
    void on_frame() override;
};

} // namespace th
