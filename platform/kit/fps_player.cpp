/*
 * Takes the player's hit points from the saved armour, then changes them through hits and heals.
 * Both end in health_changed, which updates the bar before it raises the event; a killing hit goes
 * on to onDeath and then the referee. Once dead_ is set, neither hits nor heals have any effect.
 */
#include "platform/kit/fps_player.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/kit/kit_lookup.h"
#include "platform/prefs/prefs.h"

#include <algorithm>
#include <cmath>

namespace th {

TH_OPERATIONS(FPSPlayer, {"ApplyDamage", &FPSPlayer::ApplyDamage},
              {"HealPlayer", &FPSPlayer::HealPlayer}, {"use_medic_kit", &FPSPlayer::use_medic_kit},
              {"do_not_move", &FPSPlayer::do_not_move}, {"now_move", &FPSPlayer::now_move})

void FPSPlayer::on_created() {
    float armour = Prefs::get_float(armour_key, default_armour);
    // A broken saved value would make the player die at the first hit or never: start as new.
    if (!std::isfinite(armour) || armour <= 0.0f) {
        log_warning("FPSPlayer on '{}': saved {} is {}, using {}", object().name(), armour_key,
                    armour, default_armour);
        armour = default_armour;
    }
    this->armour = armour;
    hitPoints = armour;
    maximumHitPoints = 2.0f * armour;
}

void FPSPlayer::on_first_frame() {
    if (Image* bar = HealthBar.get()) bar->set_fill_amount(health_fill());
}

void FPSPlayer::set_game_manager(SceneObject& o) {
    GameManagerScript = behaviour_offering(o, game_fail_operation);
}

float FPSPlayer::health_fill() const {
    // Measured against 100, not maximumHitPoints: at 150 of 200 the bar is still full, and it
    // drops only below 100.
    return std::clamp(hitPoints / 100.0f, 0.0f, 1.0f);
}

void FPSPlayer::ApplyDamage(float damage) {
    if (dead_ || !(damage > 0.0f)) return;
    hitPoints = std::max(0.0f, hitPoints - damage);
    // Marked before health_changed, so listeners of onHealthChanged already find dead() true on
    // the killing hit, and a heal from one of them does nothing.
    if (hitPoints <= 0.0f) dead_ = true;
    health_changed();
    play_on(&object(), dead_ ? deathSound : hurtSound);
    if (!dead_) return;
    onDeath.raise();
    if (Behaviour* referee = GameManagerScript.get()) referee->call(game_fail_operation);
}

void FPSPlayer::use_medic_kit() {
    // A kit used at full health still counts as used, though HealPlayer's cap leaves the hit
    // points unchanged.
    if (!dead_) medic_kit_used_at_ = object().engine().time();
    HealPlayer(medicKitHeal);
}

void FPSPlayer::HealPlayer(float amount) {
    if (dead_ || !(amount > 0.0f)) return;
    hitPoints = std::min(maximumHitPoints, hitPoints + amount);
    health_changed();
}

void FPSPlayer::health_changed() {
    if (Image* bar = HealthBar.get()) bar->set_fill_amount(health_fill());
    onHealthChanged.raise(hitPoints);
}

} // namespace th
