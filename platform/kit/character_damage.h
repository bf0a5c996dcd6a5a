#pragma once
// An enemy soldier's hit points and death. When the hit points reach zero, in this order:
//   1. "PlaySound" runs on the first behaviour of the soldier (its own object or below it) that
//      offers it, if any: the death cry;
//   2. `onDie` is raised;
//   3. "EnemyDiedNew" runs on `WaveSystemScript`, exactly once in the soldier's life.
// Then the body falls over, leaves the layers anything aims at, and is removed `removeDelay`
// seconds later. Hits after death change nothing.
//
// `WaveSystemScript` is the behaviour offering "EnemyDiedNew" on the object tagged "wavesystem",
// looked up each time the soldier is shown (and once more at death if it was missing then).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/kit/kit_event.h"

namespace th {

class AI;

class CharacterDamage final : public Behaviour {
    TH_BEHAVIOUR(CharacterDamage)
  public:
    static constexpr const char* wave_system_tag = "wavesystem";
    static constexpr const char* died_operation = "EnemyDiedNew";
    static constexpr const char* death_sound_operation = "PlaySound";

    /// Hit points left; the soldier dies when they reach zero.
    float hitPoints = 100.0f;
    /// Seconds from death until the body is removed.
    float removeDelay = 4.0f;
    /// Seconds the body takes to fall over.
    float fallTime = 0.5f;
    /// Seconds a hit keeps the body flashing.
    float hitFlashTime = 0.12f;

    /// The wave system's behaviour that hears of the death.
    Handle<Behaviour> WaveSystemScript;
    /// Raised once, at death, after the death cry and before the wave system hears of it.
    KitEvent<> onDie;
    /// Raised on every hit that lands while alive, with the damage taken.
    KitEvent<float> onHit;

    /// Takes `damage` hit points (negative or zero: nothing); dies when none are left.
    void ApplyDamage(float damage);
    /// True once the soldier has died.
    bool dead() const { return dead_; }
    /// True for `hitFlashTime` seconds of game time after each hit, for a renderer to flash.
    bool is_flashing() const;

  protected:
    void on_shown() override;
    void on_frame() override;

  private:
    void find_wave_system();
    void die();
    void leave_aim_layers(SceneObject& o);

    bool dead_ = false;
    double last_hit_ = -1.0e9;
    double died_at_ = 0.0;
    bool removal_asked_ = false;
    glm::quat upright_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace th
