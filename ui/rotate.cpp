/*
 * Spins objects through turn, which both behaviours share; rotate picks axis and sign from a
 * string each frame, while Rotate uses fixed values.
 */
#include "ui/rotate.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

#include <glm/gtc/quaternion.hpp>

namespace th {

TH_OPERATIONS(rotate)
TH_OPERATIONS(Rotate)

namespace {
void turn(SceneObject& o, const glm::vec3& axis, float degrees) {
    Transform& t = o.transform();
    // Multiplying on the right applies the step about the object's own axes; the reverse order
    // would use the parent's.
    t.set_local_rotation(t.local_rotation() * glm::angleAxis(glm::radians(degrees), axis));
}
} // namespace

void rotate::on_frame() {
    const float dt = Time::delta();
    // The match is exact: any other string, such as "-y", turns nothing and logs a message every
    // frame.
    if (rotate_along == "y")
        turn(object(), {0, 1, 0}, speed);
    else if (rotate_along == "x")
        turn(object(), {1, 0, 0}, speed * dt);
    else if (rotate_along == "z")
        turn(object(), {0, 0, 1}, speed * dt);
    else if (rotate_along == "-z")
        turn(object(), {0, 0, 1}, -speed * dt);
    else if (rotate_along == "-x")
        turn(object(), {1, 0, 0}, -speed * dt);
    else
        log_info("please! check your cordinate for rotating for {}", object().name());
}

void Rotate::on_frame() {
    turn(object(), {0, 0, 1}, 1000.0f * Time::delta());
}

} // namespace th
