#include "level/enemy_death_system.h"

#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(EnemyDeathSystem, {"PlaySound", &EnemyDeathSystem::PlaySound})

void EnemyDeathSystem::on_first_frame() {
    AS = object().get<AudioSource>();
    const int count = static_cast<int>(DieClips.size());
    if (count == 0) return;
    // With a single clip there is nothing else to draw: it is used every time.
    int pick = Random::range(0, count);
    while (count > 1 && pick == VocalNumber)
        pick = Random::range(0, count);
    VocalNumber = pick;
    if (AudioSource* s = AS.get()) s->clip = DieClips[static_cast<size_t>(pick)];
}

void EnemyDeathSystem::PlaySound() {
    if (DieClips.empty()) return;
    if (AudioSource* s = AS.get()) s->play();
}

} // namespace th
