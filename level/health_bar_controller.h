#pragma once
// A bar scaled along its length: the foreground, three units long in its parent's units and
// centred on its own origin, shrinks toward its left end, which stays at -1.5.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class Image;

class health_bar_controller : public Behaviour {
    TH_BEHAVIOUR(health_bar_controller)
  public:
    /// The bar's foreground object.
    ObjectHandle fg_object;
    /// The image on this behaviour's own object, taken when it is created.
    Handle<Image> fg_image_bar;

    /// Scales the bar for `health_value` out of 100 (held between 0 and 100).
    void change_health(int health_value);

  protected:
    void on_created() override;
};

} // namespace th
