#pragma once
// A camera looks along its object's forward (+Z) with a perspective of `field_of_view` degrees
// from the bottom to the top of the screen. The main camera is the enabled camera on the first
// object tagged "MainCamera" that is active in the hierarchy.
#include "platform/core/behaviour.h"
#include "platform/physics/ray.h"

#include <glm/glm.hpp>

namespace th {

class Camera : public Behaviour {
    TH_BEHAVIOUR(Camera)
  public:
    static constexpr const char* main_tag = "MainCamera";

    /// Vertical field of view in degrees.
    float field_of_view = 60.0f;
    float near_clip = 0.3f;
    float far_clip = 1000.0f;

    /// The main camera, or null when the scene has none.
    static Camera* main();

    /// Width over height of the screen.
    float aspect() const;
    /// The ray from the near plane through the screen point (pixels from the bottom left).
    Ray screen_point_to_ray(float x, float y) const;
    /// The world point under screen point (x, y) at `depth` units in front of the camera.
    glm::vec3 screen_to_world_point(const glm::vec3& screen_and_depth) const;
    /// The screen point (pixels) of a world point, with its depth in front of the camera as z.
    glm::vec3 world_to_screen_point(const glm::vec3& world) const;

  private:
    /// Direction in the camera's own space through a screen point, with a forward part of 1.
    glm::vec3 view_direction(float x, float y) const;
};

} // namespace th
