#pragma once
// The player: hit points, the health bar, death, medic kits, and the touch the zoom slider holds.
//
// At creation the hit points are the saved float "PlayerArmour" (100 when absent); the maximum is
// twice that. After every hit and heal the health bar's fill is the hit points ÷ 100 (held
// between 0 and 1) and `onHealthChanged` is raised with the new hit points. When they run out
// the player dies: "CallGameFail" runs once on `GameManagerScript`, and nothing hurts or heals
// him any more.
//
// Messages it answers: "use_medic_kit" (heals `medicKitHeal`, up to the maximum),
// "do_not_move" with a touch id (that finger belongs to the zoom slider: the view does not follow
// it) and "now_move" (every finger moves the view again), "ApplyDamage" with a float.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/kit/kit_event.h"
#include "platform/ui/image.h"

namespace th {

class FPSPlayer : public Behaviour {
    TH_BEHAVIOUR(FPSPlayer)
  public:
    static constexpr const char* armour_key = "PlayerArmour";
    static constexpr float default_armour = 100.0f;
    static constexpr const char* game_fail_operation = "CallGameFail";
    /// No touch is held by the zoom slider.
    static constexpr int no_touch = -1;

    /// The armour the player took at creation (the saved one, or the default for a broken one).
    float armour = default_armour;
    float hitPoints = default_armour;
    float maximumHitPoints = 2.0f * default_armour;
    /// Hit points one medic kit gives back.
    float medicKitHeal = 50.0f;
    /// The HUD's health bar: its fill follows the hit points.
    Handle<Image> HealthBar;
    /// The crosshair on the HUD (the HUD hides it when the level ends).
    ObjectHandle crosshairUiObj;
    /// The referee's behaviour that hears of the player's death ("CallGameFail").
    Handle<Behaviour> GameManagerScript;
    /// Played on the player's audio source when hurt and when killed.
    ClipRef hurtSound;
    ClipRef deathSound;
    /// Raised after every hit and heal with the new hit points.
    KitEvent<float> onHealthChanged;
    /// Raised once, when the player dies.
    KitEvent<> onDeath;

    /// Takes `damage` hit points (zero, negative or not a number: nothing).
    void ApplyDamage(float damage);
    /// Gives back `amount` hit points, up to the maximum; nothing once dead.
    void HealPlayer(float amount);
    /// The medic kit: heals `medicKitHeal` (and counts as used while he lives).
    void use_medic_kit();
    /// The zoom slider follows touch `touch_id`: the view must not follow it.
    void do_not_move(int touch_id) { held_touch_ = touch_id; }
    /// The zoom slider lets go: every touch moves the view again.
    void now_move() { held_touch_ = no_touch; }

    /// Points `GameManagerScript` at the behaviour of `object` that offers "CallGameFail".
    void set_game_manager(SceneObject& object);
    /// The touch the zoom slider holds, or `no_touch`.
    int held_touch() const { return held_touch_; }
    bool dead() const { return dead_; }
    /// The game time he last used a medic kit while alive (the window shows it in his hands);
    /// never: far in the past.
    double medic_kit_used_at() const { return medic_kit_used_at_; }
    /// The health bar's fill for the current hit points: hit points ÷ 100, within 0 and 1.
    float health_fill() const;

  protected:
    void on_created() override;
    void on_first_frame() override;

  private:
    void health_changed();

    bool dead_ = false;
    int held_touch_ = no_touch;
    double medic_kit_used_at_ = -1e9;
};

} // namespace th
