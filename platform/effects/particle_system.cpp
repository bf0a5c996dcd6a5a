/*
 * Holds short-lived particles and surface marks in vectors ordered from oldest to newest. Emitting
 * copies an emitter's look into each new particle with some random variation, and step then moves
 * and ages everything and drops what has outlived its life. Size, colour and opacity are not
 * stored but worked out from age when asked for. The shake level and the memory of seen keys stand
 * apart from both lists.
 */
#include "platform/effects/particle_system.h"

#include <algorithm>
#include <cmath>

namespace th {

namespace {

constexpr size_t max_keys = 4096;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

float Particle::size() const {
    // A life of zero counts as fully aged, which avoids the division and gives the end size.
    return lerp(size_start, size_end, life > 0.0f ? std::min(age / life, 1.0f) : 1.0f);
}

glm::vec4 Particle::colour() const {
    return glm::mix(colour_start, colour_end, life > 0.0f ? std::min(age / life, 1.0f) : 1.0f);
}

float Mark::opacity() const {
    // With a life of 9 the fade starts at 6, so at age 7.5 half of the opacity is left.
    const float fade_from = life * (2.0f / 3.0f);
    if (age <= fade_from) return colour.a;
    return colour.a * std::max(0.0f, 1.0f - (age - fade_from) / std::max(life - fade_from, 1e-3f));
}

float ParticleSystem::random() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

void ParticleSystem::emit(const Emitter& look, glm::vec3 at, glm::vec3 direction, float share) {
    const float len = glm::length(direction);
    const glm::vec3 axis = len > 1e-6f ? direction / len : glm::vec3(0, 1, 0);
    // The helper must not lie along the axis, or the cross product would vanish and could not be
    // normalized.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 v = glm::cross(axis, u);
    // A positive share gives at least one particle: for a count of 8, a share of 0.3 gives 2, and
    // 0.01 rounds to 0 but is raised to 1.
    const int n = std::max(share > 0.0f ? 1 : 0,
                           static_cast<int>(std::lround(static_cast<float>(look.count) *
                                                        std::clamp(share, 0.0f, 1.0f))));
    for (int i = 0; i < n; ++i) {
        // A tenth (300) goes at once, so a full list is not shifted again for each new particle.
        if (particles_.size() >= max_particles)
            particles_.erase(particles_.begin(),
                             particles_.begin() + static_cast<long>(max_particles / 10));
        // A direction within the cone, spread evenly over its cap.
        const float cos_max = std::cos(std::clamp(look.spread, 0.0f, 3.14159265f));
        // An even choice of the cosine, not of the angle, spreads directions evenly by area; even
        // angles would crowd around the axis.
        const float c = lerp(1.0f, cos_max, random());
        const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        const float a = 6.2831853f * random();
        const glm::vec3 dir = axis * c + (u * std::cos(a) + v * std::sin(a)) * s;
        Particle p;
        p.position = at;
        p.velocity = dir * lerp(look.speed_min, look.speed_max, random());
        p.life = lerp(look.life_min, look.life_max, random());
        // One factor serves both sizes, so the particle keeps the emitter's ratio of growth.
        const float size_jitter = lerp(0.75f, 1.25f, random());
        p.size_start = look.size_start * size_jitter;
        p.size_end = look.size_end * size_jitter;
        p.colour_start = look.colour_start;
        p.colour_end = look.colour_end;
        p.gravity = look.gravity;
        p.drag = look.drag;
        p.streak = look.streak;
        p.shape = look.shape;
        p.lands = look.lands;
        particles_.push_back(p);
    }
}

void ParticleSystem::mark(glm::vec3 at, glm::vec3 normal, float radius, glm::vec4 colour,
                          float life) {
    if (marks_.size() >= max_marks) marks_.erase(marks_.begin());
    const float len = glm::length(normal);
    marks_.push_back(
        {at, len > 1e-6f ? normal / len : glm::vec3(0, 1, 0), radius, colour, 0.0f, life});
}

void ParticleSystem::shake(float amount) {
    shake_ = std::min(1.0f, shake_ + std::max(0.0f, amount));
}

void ParticleSystem::step(float seconds) {
    // Written as a negation so that a NaN step is turned away too.
    if (!(seconds > 0.0f)) return;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity.y -= p.gravity * seconds;
        // Held at zero because a long step would otherwise reverse the motion: a drag of 4 over
        // 0.3 seconds gives -0.2.
        p.velocity *= std::max(0.0f, 1.0f - p.drag * seconds);
        p.position += p.velocity * seconds;
        // The sideways slowing applies on each step that finds the particle below this height, so
        // it depends on the number of steps, not on their length.
        if (p.lands && p.position.y < 0.02f) {
            p.position.y = 0.02f;
            p.velocity = glm::vec3(p.velocity.x * 0.3f, 0.0f, p.velocity.z * 0.3f);
        }
    }
    // remove_if keeps the order of the survivors, which emit relies on to drop the oldest from the
    // front.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    for (Mark& m : marks_)
        m.age += seconds;
    marks_.erase(
        std::remove_if(marks_.begin(), marks_.end(), [](const Mark& m) { return m.age >= m.life; }),
        marks_.end());
    // A full shake of 1 is gone after about 0.83 seconds.
    shake_ = std::max(0.0f, shake_ - seconds * 1.2f);
}

bool ParticleSystem::first_time(uint64_t key) {
    // The set answers the question and the vector remembers the order of arrival; asking again for
    // a known key does not renew its place.
    if (!keys_.insert(key).second) return false;
    key_order_.push_back(key);
    if (key_order_.size() > max_keys) {
        // The set's entry goes first, while the front of the vector still names it. A key dropped
        // here counts as new if it comes again.
        keys_.erase(key_order_.front());
        key_order_.erase(key_order_.begin());
    }
    return true;
}

// Seen keys and the state of the random generator are left as they are, so a remembered key still
// returns false from first_time.
void ParticleSystem::clear() {
    particles_.clear();
    marks_.clear();
    shake_ = 0.0f;
}

} // namespace th
