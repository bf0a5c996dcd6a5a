#include "level/air_strike_jet.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/kit/character_damage.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(air_strike_jet)

void air_strike_jet::on_first_frame() {
    // The jet was turned toward the player from below; it keeps that heading on the ground and
    // flies level above it.
    glm::vec3 f = transform().forward();
    f.y = 0.0f;
    if (glm::length(f) > 1e-4f) heading_ = glm::normalize(f);
    glm::vec3 p = transform().position();
    p.y += settings.height;
    transform().set_position(p);
    transform().set_rotation(Transform::look_rotation(heading_));
    strike();
}

void air_strike_jet::on_frame() {
    const float step = std::max(0.0f, settings.speed) * Time::delta();
    transform().translate(heading_ * step);
    flown_ += step;
    strike();
    if (flown_ >= settings.distance) object().engine().destroy(object());
}

bool air_strike_jet::within_reach(const glm::vec3& feet, float metres_ahead) const {
    // On the ground: the distance from the feet to the stretch of track from here to
    // `metres_ahead` on.
    const glm::vec3 at = transform().position();
    const glm::vec2 from(at.x, at.z);
    const glm::vec2 along(heading_.x, heading_.z);
    const glm::vec2 p(feet.x, feet.z);
    const float t = std::clamp(glm::dot(p - from, along), 0.0f, std::max(metres_ahead, 0.0f));
    return glm::length(p - (from + along * t)) <= settings.radius;
}

void air_strike_jet::strike() {
    Engine& e = object().engine();
    // A copy: a death may place the next wave, which adds enemies to the tag's list.
    const std::vector<SceneObject*> enemies = e.find_all_with_tag(enemy_tag);
    std::vector<ObjectHandle> in_reach;
    for (SceneObject* enemy : enemies) {
        if (!within_reach(enemy->transform().position())) continue;
        if (std::find(hit_.begin(), hit_.end(), enemy->id()) != hit_.end()) continue;
        in_reach.emplace_back(enemy);
    }
    for (const ObjectHandle& enemy : in_reach) {
        if (!enemy) continue;
        hit_.push_back(enemy->id());
        bursts_.push_back(enemy->transform().position());
        if (CharacterDamage* body = enemy->get<CharacterDamage>())
            body->ApplyDamage(settings.damage);
    }
}

SceneTemplate air_strike_jet::make_template(const AirStrikeSettings& settings) {
    return SceneTemplate{"air_strike_jet", [settings](Engine& e) -> SceneObject& {
                             SceneObject& jet = e.create_object("air_strike_jet");
                             jet.add<air_strike_jet>().settings = settings;
                             return jet;
                         }};
}

} // namespace th
