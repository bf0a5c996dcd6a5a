#pragma once
// The HUD radar: on a UI element, one blip per living enemy (tag "Flesh") within `range` metres
// of `centre`, placed as seen from above with the centre's facing pointing up, the rim of the
// element at `range`. Blips are child images "Blip1", "Blip2", ... made as they are needed and
// hidden when not.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/colour.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace th {

class HudRadar : public Behaviour {
    TH_BEHAVIOUR(HudRadar)
  public:
    /// Who the radar is centred on (the player).
    ObjectHandle centre;
    std::string target_tag = "Flesh";
    /// Metres from the centre to the rim.
    float range = 60.0f;
    /// Side of a blip in the element's units.
    float blip_size = 10.0f;
    Colour blip_colour{1.0f, 0.2f, 0.2f, 1.0f};

    /// Blips shown now.
    int shown() const { return shown_; }
    /// Where a target at `world` sits on the display, in the element's units from its centre,
    /// or nothing beyond the range.
    bool place(const glm::vec3& world, glm::vec2& out) const;

  protected:
    void on_frame() override;
    void on_hidden() override;

  private:
    SceneObject& blip(size_t index);
    /// The rim's distance from the centre of the display, in the element's units.
    float rim() const;
    bool place(const glm::vec3& world, float rim, glm::vec2& out) const;

    std::vector<ObjectHandle> blips_;
    std::vector<SceneObject*> targets_; // this frame's targets; raw pointers for the frame only
    int shown_ = 0;
};

} // namespace th
