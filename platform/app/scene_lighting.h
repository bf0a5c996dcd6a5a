#pragma once
// The light and air of a scene, set by the scene for whatever draws its world: the sun, the sky's
// colours, the haze that swallows distant things, and the colours of the plain surfaces (ground,
// walls, crates, concrete barriers) that have no colour of their own. A scene holds at most one;
// without one the world is drawn in the light below.
#include "platform/core/component.h"

#include <glm/glm.hpp>

#include <string>

namespace th {

struct Lighting {
    /// Toward the sun (made unit length by whoever reads it).
    glm::vec3 sun_direction{-0.45f, 0.62f, 0.64f};
    glm::vec3 sun_colour{1.0f, 0.93f, 0.80f};
    /// Light from the sky (on faces turned up) and bounced from the ground (faces turned down).
    glm::vec3 sky_ambient{0.50f, 0.56f, 0.66f};
    glm::vec3 ground_ambient{0.48f, 0.44f, 0.38f};
    /// The sky at the horizon (also the haze's colour) and overhead.
    glm::vec3 horizon{0.80f, 0.84f, 0.86f};
    glm::vec3 zenith{0.22f, 0.45f, 0.78f};
    /// How thick the haze is: the share of the view lost per metre grows as 1 - e^(-d x density).
    float fog_density = 0.0065f;
    /// How much of the sky clouds cover, 0 to 1.
    float clouds = 0.5f;
    /// Colours of the plain surfaces.
    glm::vec4 ground{0.56f, 0.52f, 0.40f, 1.0f};
    glm::vec4 wall{0.62f, 0.60f, 0.56f, 1.0f};
    glm::vec4 crate{0.55f, 0.38f, 0.20f, 1.0f};
    glm::vec4 barrier{0.50f, 0.52f, 0.54f, 1.0f};
    /// The sky is painted from the colours above and the sun (a dusk) instead of the look's sky
    /// model.
    bool painted_sky = false;
    /// The world is a backdrop behind menus, seen through their panels: the window draws it no
    /// finer than its graphics choice "low" does, but for the sun's shadows on the higher ones.
    bool backdrop = false;
    /// Which set of models dresses the scene ("yard": its soldiers are "soldier_yard"); empty
    /// for the first set.
    std::string look;
};

class SceneLighting : public Component {
    TH_COMPONENT(SceneLighting)
  public:
    Lighting light;
};

} // namespace th
