#pragma once
// A tint fade on a 3D overlay: `fade_out` starts it from a clear tint, and every frame the tint's
// alpha climbs toward 1 by at most 0.7 per second of game time until it has reached one half,
// where it stays (the overlay half covers what is behind it). Nothing fades it back.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <glm/glm.hpp>

namespace th {

class Renderer;

class fade_in_out : public Behaviour {
    TH_BEHAVIOUR(fade_in_out)
  public:
    /// The material colour property the fade writes.
    static constexpr const char* tint_property = "_TintColor";

    // Set in the scene.
    Handle<Renderer> render_to_fade;

    // Run-time.
    bool is_fade_out = false;
    glm::vec4 end_color{0.0f};

    /// Starts the fade from the current tint made clear.
    void fade_out();
    /// Bound in scenes like `fade_out`; it changes nothing.
    void fade_in();

  protected:
    void on_frame() override;
};

} // namespace th
