#pragma once
// Plays the fighting part of a level as a person would, through the same controls as the autoplay
// bot's pilot: the view's look control, the joystick, the fire button, reload, and the medic and
// air-strike buttons (through the bot's finger). It knows only what a person could: soldiers in
// its field of view with nothing solid between (looked for twenty times a second), soldiers' shots
// within earshot and their footsteps close by, and where it last saw or heard each.
// It notices a soldier a reaction time after he comes into view, turns onto him in aimed movements
// (Fitts's law, each landing off by a spread and corrected after a look), holds the fire button
// while the crosshair is on him, and when it knows of nobody it looks round and walks the arena.
// It reads the world as a person sees and hears it and never changes game state.
#include "app/bot_profile.h"
#include "app/combat_pilot.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"

#include <functional>
#include <random>
#include <vector>

namespace th {

class FPSPlayer;
class FPSRigidBodyWalker;
class WeaponBehaviorComponent;
class Camera;

class HumanPilot {
  public:
    /// Finds the player's controls in the running scene; `ready()` tells whether it did.
    HumanPilot(Engine& engine, const BotProfile& profile);
    bool ready() const;
    /// One frame of play, before the engine's frame.
    void steer();
    /// Presses the medic-kit and the air-strike buttons (the bot's finger); each returns false
    /// when there is no kit or strike to use.
    std::function<bool()> use_medic_kit;
    std::function<bool()> use_air_strike;

    /// Metres within which a soldier's shot is heard, and his footsteps.
    static constexpr float shot_hearing = 60.0f;
    static constexpr float footstep_hearing = 12.0f;
    /// Farthest a soldier is made out.
    static constexpr float sight_range = 120.0f;
    /// Looks for soldiers this often (seconds).
    static constexpr double look_interval = 0.05;

    /// What the player knows of one soldier.
    struct Known {
        ObjectHandle soldier;
        glm::vec3 where{0.0f};
        double last = 0.0;
        /// In view with a line of sight at the last look.
        bool seen = false;
        /// Game time the player notices him (comes into view plus a reaction time); a soldier
        /// only heard is never noticed for shooting.
        double noticed_at = -1.0;
    };
    /// The soldiers known now (for tests and the study's records).
    const std::vector<Known>& known() const { return known_; }
    /// One reaction of a person of `profile`: the seconds from something showing to the hand
    /// starting on it, with `choices` things to choose between (1: a simple reaction).
    static double reaction(const BotProfile& profile, int choices, std::mt19937& draws);
    /// True when a soldier at `point` is in the field of view (whatever stands between).
    bool in_view(const glm::vec3& point) const;

  private:
    /// Where the view points (yaw, pitch) and how wide it is across and up (degrees).
    struct View {
        glm::vec2 angles;
        float horizontal;
        float vertical;
    };
    View view() const;
    bool in_view(const glm::vec3& point, const View& v) const;
    /// Looks and listens: brings `known_` up to date.
    void perceive();
    void hear();
    /// The soldier to fight: the noticed and seen one nearest the crosshair, or null.
    const Known* target() const;
    /// The view's yaw (degrees, about up) and pitch (degrees up) toward `point`.
    glm::vec2 angles_to(const glm::vec3& point) const;
    glm::vec2 view_angles() const;
    /// Plans one aimed movement of the hand from the view now onto `point`, of angular width
    /// `width`.
    void plan_turn(const glm::vec3& point, float width);
    /// The hand: moves the look control along the movement planned, plus its unsteadiness.
    void move_hand();
    /// Walks, round what blocks the way, toward `point`; stands still when null.
    void walk_toward(const glm::vec3* point);
    double draw_reaction(int choices);
    float normal(float sd);

    Engine& engine_;
    BotProfile profile_;
    CombatPilot eyes_;
    Handle<FPSPlayer> player_;
    Handle<FPSRigidBodyWalker> walker_;
    Handle<WeaponBehaviorComponent> trigger_;
    ObjectHandle camera_object_;
    Handle<Camera> camera_;
    std::mt19937 draws_;

    std::vector<Known> known_;
    long long sounds_seen_ = 0;
    double next_look_ = 0.0;

    // The aimed movement under way: from `from_` to `to_` (view angles) between `move_start_`
    // and `move_end_`, then held until `next_plan_` (a look and a correction's delay).
    glm::vec2 from_{0.0f}, to_{0.0f}, commanded_{0.0f};
    double move_start_ = 0.0, move_end_ = 0.0, next_plan_ = 0.0;
    bool moving_ = false;
    ObjectHandle aimed_at_;
    // The hand's unsteadiness: a slowly wandering offset (degrees).
    glm::vec2 tremor_{0.0f}, tremor_sent_{0.0f};

    // Walking: where the player was a second ago, and a step aside round cover until `side_until_`.
    glm::vec3 progress_from_{0.0f};
    double progress_at_ = 0.0, side_until_ = 0.0;
    float side_ = 1.0f;
    // Searching: when it turns to look the next way.
    double search_turn_at_ = 0.0;
    // The medic kit and the air strike: when the need was first seen, and the last use.
    double medic_need_since_ = -1.0, strike_need_since_ = -1.0, last_strike_ = -100.0;
    double reload_at_ = -1.0;
};

} // namespace th
