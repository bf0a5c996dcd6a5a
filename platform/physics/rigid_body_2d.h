#pragma once
// A flat rigid body. Flat layouts use it only as a marker that their boxes belong to a moving
// body; it holds its settings but moves nothing (no flat integrator yet).
#include "platform/core/component.h"

#include <glm/glm.hpp>

namespace th {

class RigidBody2D : public Component {
    TH_COMPONENT(RigidBody2D)
  public:
    glm::vec2 velocity{0.0f};
    float gravity_scale = 1.0f;
    bool is_kinematic = false;
};

} // namespace th
