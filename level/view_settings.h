#pragma once
// The player's view follows the saved view settings at once, in play or in pause: the field of
// view without zoom (the zoom still narrows it from there) and inverted looking up and down.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class FPSRigidBodyWalker;
class WeaponZoom;

class ViewSettings : public Behaviour {
    TH_BEHAVIOUR(ViewSettings)
  public:
    // Set in the scene.
    Handle<WeaponZoom> zoom;
    Handle<FPSRigidBodyWalker> walker;
    /// The level's own field of view, kept while the player saved none.
    float level_field_of_view = 60.0f;

  protected:
    void on_frame() override;
};

} // namespace th
