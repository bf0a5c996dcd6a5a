/*
 * Converts between screen pixels and world space by way of the camera's own space. Both
 * screen-to-world conversions start from view_direction, and world_to_screen_point undoes the same
 * steps, so a change to one side must be mirrored in the other.
 */
#include "platform/app/camera.h"

#include "platform/app/screen.h"
#include "platform/core/engine.h"

#include <cmath>

namespace th {

TH_OPERATIONS(Camera)

Camera* Camera::main() {
    if (!Engine::exists()) return nullptr;
    // A tagged object without an enabled camera is passed over, so a later one can still be
    // chosen.
    for (SceneObject* o : Engine::current().find_all_with_tag(main_tag))
        if (Camera* c = o->get<Camera>(); c && c->enabled()) return c;
    return nullptr;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

glm::vec3 Camera::view_direction(float x, float y) const {
    const float tan_half = std::tan(glm::radians(field_of_view) * 0.5f);
    // On a screen 1280 wide, x = 0 gives -1, 640 gives 0 and 1280 gives 1.
    const float nx = 2.0f * x / static_cast<float>(Screen::width()) - 1.0f;
    const float ny = 2.0f * y / static_cast<float>(Screen::height()) - 1.0f;
    return {nx * tan_half * aspect(), ny * tan_half, 1.0f};
}

Ray Camera::screen_point_to_ray(float x, float y) const {
    const glm::vec3 local = view_direction(x, y);
    const glm::quat r = transform().rotation();
    // The forward part of local is 1, so scaling by near_clip lands exactly on the near plane;
    // only the direction is normalised.
    return {transform().position() + r * (local * near_clip), glm::normalize(r * local)};
}

glm::vec3 Camera::screen_to_world_point(const glm::vec3& p) const {
    return transform().position() + transform().rotation() * (view_direction(p.x, p.y) * p.z);
}

glm::vec3 Camera::world_to_screen_point(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    // Avoids dividing by almost zero. Points behind the camera still get pixel coordinates,
    // mirrored, so callers must check that z is positive.
    if (std::abs(local.z) < 1e-9f) return {0.0f, 0.0f, local.z}; // in the camera's own plane
    const float tan_half = std::tan(glm::radians(field_of_view) * 0.5f);
    const float nx = local.x / (local.z * tan_half * aspect());
    const float ny = local.y / (local.z * tan_half);
    return {(nx + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
            (ny + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

} // namespace th
