/*
 * Finds the player once by tag, then eases toward it each frame; without a player the rotation is
 * left alone.
 */
#include "ui/look_at_player.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

#include <glm/gtc/quaternion.hpp>

namespace th {

TH_OPERATIONS(look_at_player)

void look_at_player::on_first_frame() {
    player = object().engine().find_with_tag("Player");
}

void look_at_player::on_frame() {
    SceneObject* p = player.get();
    if (!p) return;
    Transform& t = object().transform();
    const glm::vec3 to = p->transform().position() - t.position();
    if (glm::dot(to, to) < 1e-12f) return; // on the player: no direction to look in
    // A fixed share per frame: 90 degrees off becomes 81, then 72.9.
    t.set_rotation(glm::slerp(t.rotation(), Transform::look_rotation(to), 0.1f));
}

} // namespace th
