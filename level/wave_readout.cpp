/*
 * Polls the wave system and the kill counter, and turns changes into text and timed notices.
 * `wave_` and `kills_` hold what was last seen; a new wave or a higher kill count restarts a
 * countdown, and the matching object stays visible while its countdown is above zero.
 */
#include "level/wave_readout.h"

#include "level/enemy_wave_system.h"
#include "level/game_manager.h"
#include "localisation/language_changer_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/text_label.h"

#include <string>

namespace th {

TH_OPERATIONS(WaveReadout)

namespace {
// Called on every frame, so it touches the object just when its state has to change.
void show(ObjectHandle& o, bool on) {
    if (SceneObject* s = o.get(); s && s->active_self() != on) s->set_active(on);
}
} // namespace

void WaveReadout::on_first_frame() {
    // The counter is static and may already be above zero; starting from it avoids a notice for
    // earlier kills.
    kills_ = GameManager::soldier_killed;
    show(banner, false);
    show(kill_notice, false);
}

void WaveReadout::on_frame() {
    const EnemyWaveSystem* w = waves.get();
    if (!w) return;
    const float dt = Time::delta();
    // A wave counts from the moment it may attack: its size is then the number to kill.
    if (w->TotalEnemiesSpawned > 0 && w->WaveSpawned != wave_) {
        wave_ = w->WaveSpawned;
        banner_left_ = banner_seconds;
    }
    const std::string words =
        wave_ > 0
            ? Language_Changer_Manager::text_with(
                  line_words, {{"{wave}", std::to_string(wave_)},
                               {"{left}", std::to_string(std::max(0, w->TotalEnemiesSpawned))}})
            : std::string();
    if (TextLabel* t = line.get()) t->text = words;
    if (TextLabel* t = banner_text.get()) t->text = words;
    // A further kill sets the countdown back to the full time and does not add to it.
    if (GameManager::soldier_killed > kills_) notice_left_ = notice_seconds;
    kills_ = GameManager::soldier_killed;
    banner_left_ -= dt;
    notice_left_ -= dt;
    show(banner, banner_left_ > 0.0f);
    show(kill_notice, notice_left_ > 0.0f);
}

} // namespace th
