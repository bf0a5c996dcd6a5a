#pragma once
// A scratch-then-grow reveal: the child image is revealed through its fill amount over
// `time_of_scrath` seconds, then the object grows from `initial_scale` to a final scale drawn
// once at its first frame (2.5 to 3.0 wide, 1.0 to 1.3 high) over `time_of_scaling` seconds.
// Once grown it stays as it is.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <glm/glm.hpp>

namespace th {

class Image;

class scratch_effect : public Behaviour {
    TH_BEHAVIOUR(scratch_effect)
  public:
    // Set in the scene.
    float time_of_scrath = 0.25f;
    float time_of_scaling = 1.5f;
    Handle<Image> child_image;

    // Run-time.
    float scrath_lerper = 0.0f;
    float scaling_lerper = 0.0f;
    glm::vec3 initial_scale{1.0f};
    glm::vec3 final_scale{1.0f};

  protected:
    void on_first_frame() override;
    void on_frame() override;
};

} // namespace th
