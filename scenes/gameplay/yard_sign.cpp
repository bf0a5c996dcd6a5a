#include "scenes/gameplay/yard_sign.h"

#include "platform/core/engine.h"

#include <algorithm>

namespace th {

void add_yard_sign(Engine& e, SceneObject& world, float north_z, float wall_height) {
    // Half the wall's height (two metres at most), its middle six tenths up the wall, facing
    // south toward the yard.
    SceneObject& sign = e.create_object("YardSign", &world);
    const float height = std::min(2.0f, 0.5f * wall_height);
    sign.transform().set_local_position(
        {0.0f, 0.6f * wall_height - 0.5f * height, north_z - 0.05f});
    sign.transform().set_rotation(Transform::look_rotation({0, 0, -1}));
    sign.transform().set_local_scale(glm::vec3(height / 2.0f));
}

} // namespace th
