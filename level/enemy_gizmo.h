#pragma once
// A marker for level designers: a sphere of `size` in `color` drawn at the object in the scene
// editor only. At run time it does nothing (it has no lifecycle step at all).
#include "platform/core/behaviour.h"

#include <glm/glm.hpp>

namespace th {

class EnemyGizmo : public Behaviour {
    TH_BEHAVIOUR(EnemyGizmo)
  public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float size = 0.4f;
};

} // namespace th
