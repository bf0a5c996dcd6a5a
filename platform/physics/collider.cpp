/*
 * Finds the body that carries a collider and measures the collider's world scale.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"

namespace th {

RigidBody* Collider::attached_body() const {
    const uint64_t now = object().engine().structure_revision();
    // A null result is cached too; the starting value of all ones makes the first call look it up.
    if (body_revision_ != now) {
        body_ = object().get_in_parents<RigidBody>();
        body_revision_ = now;
    }
    return body_;
}

glm::vec3 Collider::world_scale() const {
    const glm::mat4 m = transform().local_to_world();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
            glm::length(glm::vec3(m[2]))};
}

} // namespace th
