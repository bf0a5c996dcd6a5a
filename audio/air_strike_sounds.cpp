/*
 * Polls the jet on its own object each frame and turns what it finds into BattleSounds::play_at
 * calls. A living enemy within reach gets a rumble and a whistle once, remembered by id; strike
 * points beyond the count already heard get a burst.
 */
#include "audio/air_strike_sounds.h"

#include "audio/battle_sounds.h"
#include "level/air_strike_jet.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/kit/character_damage.h"

#include <algorithm>

namespace th {

TH_OPERATIONS(AirStrikeSounds)

void AirStrikeSounds::on_frame() {
    const air_strike_jet* jet = object().get<air_strike_jet>();
    Engine& e = object().engine();
    SceneObject* holder = e.find_with_tag(BattleSounds::tag);
    BattleSounds* battle = holder ? holder->get<BattleSounds>() : nullptr;
    if (!jet || !battle) return;
    // Extra reach for the lead time: at speed 40 and a lead of 0.9 it is 36. A negative speed
    // counts as 0.
    const float ahead = std::max(0.0f, jet->settings.speed) * whistleLead;
    for (SceneObject* enemy : e.find_all_with_tag(air_strike_jet::enemy_tag)) {
        if (std::find(whistled_.begin(), whistled_.end(), enemy->id()) != whistled_.end()) continue;
        const CharacterDamage* body = enemy->get<CharacterDamage>();
        if (body && body->dead()) continue;
        const glm::vec3 feet = enemy->transform().position();
        if (!jet->within_reach(feet, ahead)) continue;
        whistled_.push_back(enemy->id());
        battle->play_at(rumble, feet);
        battle->play_at(whistle, feet + glm::vec3(0, whistleHeight, 0));
    }
    const std::vector<glm::vec3>& bursts = jet->bursts();
    // The count outlives the frame, so this relies on the jet only appending to its list.
    for (; bursts_heard_ < bursts.size(); ++bursts_heard_)
        battle->play_at(burst, bursts[bursts_heard_]);
}

} // namespace th
