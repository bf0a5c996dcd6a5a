#pragma once
// Plays the fighting part of a level through the kit's own controls, as a player would: turns
// toward the nearest enemy it can see and fires, walks toward the nearest one when none is in
// sight, and uses a medic kit when hurt. It reads the world and moves the controls; it never
// changes game state directly. Used by the autoplay bot, tests and benchmarks.
#include "platform/core/engine.h"
#include "platform/core/handle.h"

#include <functional>
#include <random>

namespace th {

class FPSPlayer;
class FPSRigidBodyWalker;
class WeaponBehaviorComponent;

class CombatPilot {
  public:
    /// Finds the player's controls in the running scene; `ready()` tells whether it did.
    explicit CombatPilot(Engine& engine);
    bool ready() const;
    /// One frame of play, before the engine's frame.
    void steer();
    /// Health below which a medic kit is asked for (through `use_medic_kit`, if set).
    float medic_below = 60.0f;
    std::function<void()> use_medic_kit;
    /// Seconds an enemy must be in sight before the first shot at it (a player's reaction).
    float reaction_time = 0.0f;
    /// Largest aim error in degrees, drawn anew every 0.4 s of game time.
    float aim_error = 0.0f;
    /// Seeds the pilot's own draws (the aim error), kept apart from the game's generator so a
    /// pilot never changes what the game draws.
    void seed(uint32_t s) { draws_.seed(s); }

    /// The nearest enemy still standing, or null.
    SceneObject* nearest_enemy() const;
    /// Turns the view onto `point` through the walker's look control, off by `error` degrees
    /// (yaw, pitch).
    void aim_at(const glm::vec3& point, glm::vec2 error = {0.0f, 0.0f});
    /// True when nothing solid stands between the player's eye and `point`.
    bool in_sight(const glm::vec3& point) const;

  private:
    Engine& engine_;
    Handle<FPSPlayer> player_;
    Handle<FPSRigidBodyWalker> walker_;
    Handle<WeaponBehaviorComponent> trigger_;
    ObjectHandle camera_;
    ObjectHandle target_;
    /// Game time the current target came into sight (negative: not in sight).
    double in_sight_since_ = -1.0;
    glm::vec2 error_{0.0f};
    double next_error_ = 0.0;
    std::mt19937 draws_{1};
};

} // namespace th
