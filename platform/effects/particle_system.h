#pragma once
// A small particle system of the engine: bursts of particles (puffs of smoke, dust and blood,
// glowing sparks, fire and tracers, tumbling debris), marks that lie on surfaces and fade (bullet
// holes, scorches), and a shake that decays. It knows nothing of what caused them; whoever draws
// the world emits into it, steps it with the game's time and draws what it holds. Its randomness
// is its own: emitting never draws from the game's generator, so effects change no outcome.
#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

namespace th {

/// How a burst of particles looks and moves.
struct Emitter {
    enum class Shape { puff, glow };
    Shape shape = Shape::puff;
    /// Particles a burst gives at full share.
    int count = 8;
    /// Metres per second, each particle between the two.
    float speed_min = 0.5f, speed_max = 2.0f;
    /// How far (radians) from the burst's direction a particle may leave; pi: every way.
    float spread = 0.6f;
    /// Seconds each particle lives, between the two.
    float life_min = 0.5f, life_max = 1.0f;
    /// Radius in metres at birth and at death.
    float size_start = 0.1f, size_end = 0.3f;
    glm::vec4 colour_start{1.0f};
    glm::vec4 colour_end{1.0f, 1.0f, 1.0f, 0.0f};
    /// Metres per second squared downward (negative rises, as smoke does).
    float gravity = 0.0f;
    /// The share of its speed a particle loses each second.
    float drag = 1.0f;
    /// Drawn stretched along its motion over this many seconds of travel (0: round).
    float streak = 0.0f;
    /// Settles on the ground (y = 0) instead of falling through it.
    bool lands = false;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float life = 1.0f;
    /// Between the emitter's start and end size, and its colours, by age over life.
    float size_start = 0.1f, size_end = 0.1f;
    glm::vec4 colour_start{1.0f}, colour_end{1.0f};
    float gravity = 0.0f;
    float drag = 0.0f;
    float streak = 0.0f;
    Emitter::Shape shape = Emitter::Shape::puff;
    bool lands = false;

    float size() const;
    glm::vec4 colour() const;
};

/// A mark lying on a surface: a bullet hole or a scorch.
struct Mark {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float radius = 0.05f;
    glm::vec4 colour{0.05f, 0.05f, 0.05f, 0.9f};
    float age = 0.0f;
    /// Seconds it stays; it fades over its last third.
    float life = 10.0f;

    /// Its colour's opacity now.
    float opacity() const;
};

class ParticleSystem {
  public:
    static constexpr size_t max_particles = 3000;
    static constexpr size_t max_marks = 160;

    /// A burst of `look` at `at` toward `direction` (any length; zero: up), `share` (0 to 1) of its
    /// particles. Past `max_particles` the oldest make room.
    void emit(const Emitter& look, glm::vec3 at, glm::vec3 direction, float share = 1.0f);
    /// A mark on a surface; past `max_marks` the oldest goes.
    void mark(glm::vec3 at, glm::vec3 normal, float radius, glm::vec4 colour, float life);
    /// Adds to the shake, held at 1; it dies away over about a second.
    void shake(float amount);
    /// Moves, ages and removes by `seconds` of game time (0 or less: nothing).
    void step(float seconds);
    /// True the first time `key` is asked for (one burst per event of a caller that has no
    /// memory of its own); remembers the last few thousand keys.
    bool first_time(uint64_t key);
    /// Forgets every particle, mark and shake (a new scene).
    void clear();

    const std::vector<Particle>& particles() const { return particles_; }
    const std::vector<Mark>& marks() const { return marks_; }
    /// How hard the view shakes now, 0 to 1.
    float shake_amount() const { return shake_; }
    /// A value in [0, 1) from the system's own generator.
    float random();

  private:
    std::vector<Particle> particles_;
    std::vector<Mark> marks_;
    float shake_ = 0.0f;
    std::minstd_rand rng_{12345u};
    std::unordered_set<uint64_t> keys_;
    std::vector<uint64_t> key_order_;
};

} // namespace th
