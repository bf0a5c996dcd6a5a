/*
 * Runs a two-state drag, advanced once a frame. While idle it waits for the pick-up, which stores
 * the body's depth and grab offset and stops its motion. Later frames place the body from those
 * two values until the button is released.
 */
#include "level/nl_drag_object.h"

#include "platform/app/camera.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"

#include <glm/gtc/quaternion.hpp>

namespace th {

TH_OPERATIONS(Nl_DragObject)

void Nl_DragObject::on_created() {
    if (!rigidboy) rigidboy = object().get<RigidBody>();
}

glm::vec3 Nl_DragObject::point_under_mouse() const {
    const Camera* cam = Camera::main();
    const glm::vec2 m = Input::mouse_position();
    return cam ? cam->screen_to_world_point({m.x, m.y, distanceZ}) : glm::vec3(0.0f);
}

void Nl_DragObject::on_frame() {
    RigidBody* body = rigidboy.get();
    const Camera* cam = Camera::main();
    if (!body || !cam) return;
    if (!isTaken) {
        if (!(hovered_ && Input::key_held(Key::left_alt) &&
              Input::mouse_pressed(MouseButton::right)))
            return;
        isTaken = true;
        // The distance must be set before the offset, because point_under_mouse reads it. The
        // offset keeps the body from jumping to the pointer: grabbed at x 3 with the pointer at
        // 2.5, it sits at 4.5 once the pointer reaches 4.
        distanceZ = glm::length(body->position() - cam->object().transform().position());
        offset = body->position() - point_under_mouse();
        body->velocity = glm::vec3(0.0f);
        body->angular_velocity = glm::vec3(0.0f);
        body->use_gravity = false;
        body->constraints = RigidBody::freeze_rotation;
        return;
    }
    if (Input::mouse_held(MouseButton::right)) {
        body->set_position(point_under_mouse() + offset);
    } else {
        body->use_gravity = true;
        body->constraints = RigidBody::constraints_none;
        isTaken = false;
        return;
    }
    // Alt is needed to pick up and to turn, but not to keep carrying.
    if (Input::key_held(Key::left_alt)) {
        const float dt = Time::delta();
        const float h = Input::axis("Horizontal");
        const float v = Input::axis("Vertical");
        Transform& t = object().transform();
        // Multiplying on the right turns about the object's own axis; full input over 0.02 s gives
        // 2 degrees.
        if (h != 0.0f)
            t.set_local_rotation(t.local_rotation() *
                                 glm::angleAxis(glm::radians(100.0f * h * dt), glm::vec3(0, 1, 0)));
        if (v != 0.0f)
            t.set_local_rotation(t.local_rotation() *
                                 glm::angleAxis(glm::radians(100.0f * v * dt), glm::vec3(1, 0, 0)));
    }
}

} // namespace th
