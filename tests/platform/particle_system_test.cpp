// The engine's particle system: bursts leave within their cone at their speeds, age, fall or rise
// and die; marks fade over their last third; the shake dies away; a burst's share scales it;
// room is made by dropping the oldest; one-time keys; and no draw from the game's generator.
#include "platform/core/random.h"
#include "platform/effects/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace th::testing {
namespace {

// Emitters are fed to a fresh ParticleSystem, time is moved on by hand with step(), and the
// particles, marks and shake are read back. The shared emitter made here throws 20 particles at 2
// to 4 units a second within 0.3 radians, without drag, and its life is exactly one second, so a
// test knows when they must die. Tests alter their own copy of it. Expected values follow from the
// sum of the steps taken so far, so changing one step shifts the checks after it.
Emitter burst() {
    Emitter e;
    e.count = 20;
    e.speed_min = 2.0f, e.speed_max = 4.0f;
    e.spread = 0.3f;
    e.life_min = e.life_max = 1.0f;
    e.size_start = 0.1f, e.size_end = 0.5f;
    e.drag = 0.0f;
    return e;
}

TEST(ParticleSystem, ABurstLeavesWithinItsConeAtItsSpeedsThenAgesAndDies) {
    ParticleSystem fx;
    fx.emit(burst(), {1, 2, 3}, {0, 0, 5});
    ASSERT_EQ(fx.particles().size(), 20u);
    for (const Particle& p : fx.particles()) {
        EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        EXPECT_GE(glm::dot(p.velocity / speed, glm::vec3(0, 0, 1)), std::cos(0.3f) - 1e-4f)
            << "inside the cone";
    }
    // The slowest particle on the cone's edge covers 0.5 * 2 * cos(0.3) = 0.955, which takes z
    // from 3 past 3.9. Even growth from 0.1 to 0.5 stands at 0.3 here.
    fx.step(0.5f);
    for (const Particle& p : fx.particles()) {
        EXPECT_GT(p.position.z, 3.9f) << "moved along its way";
        EXPECT_GT(p.size(), 0.2f) << "grown half way";
        EXPECT_LT(p.size(), 0.45f);
    }
    fx.step(0.0f);
    fx.step(-1.0f);
    EXPECT_EQ(fx.particles().size(), 20u) << "no time, no change";
    // The age is now 0.5 + 0.6 = 1.1 s against a life of 1.0. Had the step of -1 counted, it would
    // be 0.1 and they would still live.
    fx.step(0.6f);
    EXPECT_TRUE(fx.particles().empty()) << "dead past their life";
}

TEST(ParticleSystem, GravityDragAndTheGroundMoveParticles) {
    ParticleSystem fx;
    Emitter smoke = burst();
    smoke.count = 1;
    smoke.spread = 0.0f;
    // Without a starting speed gravity alone moves the two; a negative value lifts, a positive one
    // pulls down.
    smoke.speed_min = smoke.speed_max = 0.0f;
    smoke.gravity = -2.0f;
    fx.emit(smoke, {0, 1, 0}, {0, 1, 0});
    Emitter stone = smoke;
    stone.gravity = 9.8f;
    stone.lands = true;
    fx.emit(stone, {0, 1, 0}, {0, 1, 0});
    // These steps add up to 0.9 s, short of the one second of life, while the stone needs about
    // 0.45 s to fall its one unit.
    for (int i = 0; i < 50; ++i)
        fx.step(0.018f);
    ASSERT_EQ(fx.particles().size(), 2u);
    EXPECT_GT(fx.particles()[0].position.y, 1.5f) << "smoke rises";
    EXPECT_NEAR(fx.particles()[1].position.y, 0.02f, 1e-4f) << "a stone lies on the ground";
}

TEST(ParticleSystem, AShareOfABurstAndRoomMadeByDroppingTheOldest) {
    // A share of 0.01 comes to 0.2 of a particle and still gives one, zero gives none, and 3 is
    // held to the full 20.
    const struct {
        float share;
        size_t count;
    } cases[] = {{1.0f, 20}, {0.5f, 10}, {0.01f, 1}, {0.0f, 0}, {3.0f, 20}};
    for (const auto& c : cases) {
        ParticleSystem fx;
        fx.emit(burst(), {0, 0, 0}, {0, 1, 0}, c.share);
        EXPECT_EQ(fx.particles().size(), c.count) << c.share;
    }
    ParticleSystem fx;
    Emitter many = burst();
    many.count = 1000;
    for (int i = 0; i < 10; ++i)
        fx.emit(many, {static_cast<float>(i), 0, 0}, {0, 1, 0});
    EXPECT_LE(fx.particles().size(), ParticleSystem::max_particles);
    EXPECT_EQ(fx.particles().back().position.x, 9.0f) << "the newest kept";
}

TEST(ParticleSystem, MarksStayThenFadeOverTheirLastThirdAndTheOldestMakesRoom) {
    ParticleSystem fx;
    // The normal is given with length 2 and must come back as a unit vector. With a life of 9 s
    // the fade runs from 6 to 9: full at 5, half of 0.9 at 7.5, gone at 9.1.
    fx.mark({0, 0, 0}, {0, 0, 2}, 0.05f, {0, 0, 0, 0.9f}, 9.0f);
    ASSERT_EQ(fx.marks().size(), 1u);
    EXPECT_EQ(fx.marks()[0].normal, glm::vec3(0, 0, 1));
    fx.step(5.0f);
    EXPECT_FLOAT_EQ(fx.marks()[0].opacity(), 0.9f);
    fx.step(2.5f);
    EXPECT_NEAR(fx.marks()[0].opacity(), 0.45f, 1e-3f) << "half way through its fade";
    fx.step(1.6f);
    EXPECT_TRUE(fx.marks().empty());
    // Five marks more than there is room for push out numbers 0 to 4, so the front one has x = 5.
    for (size_t i = 0; i < ParticleSystem::max_marks + 5; ++i)
        fx.mark({static_cast<float>(i), 0, 0}, {0, 1, 0}, 0.05f, {0, 0, 0, 1}, 10.0f);
    EXPECT_EQ(fx.marks().size(), ParticleSystem::max_marks);
    EXPECT_EQ(fx.marks().front().position.x, 5.0f);
}

TEST(ParticleSystem, TheShakeAddsUpToOneAndDiesAway) {
    ParticleSystem fx;
    fx.shake(0.7f);
    fx.shake(0.7f);
    EXPECT_FLOAT_EQ(fx.shake_amount(), 1.0f);
    fx.step(0.5f);
    EXPECT_GT(fx.shake_amount(), 0.0f);
    EXPECT_LT(fx.shake_amount(), 1.0f);
    // After 1.5 s in all the shake must be exactly zero, not merely small.
    fx.step(1.0f);
    EXPECT_EQ(fx.shake_amount(), 0.0f);
    fx.shake(-3.0f);
    EXPECT_EQ(fx.shake_amount(), 0.0f);
}

TEST(ParticleSystem, KeysAreNewOnceAndEffectsDrawNothingFromTheGamesGenerator) {
    ParticleSystem fx;
    EXPECT_TRUE(fx.first_time(42));
    EXPECT_FALSE(fx.first_time(42));
    EXPECT_TRUE(fx.first_time(43));

    // The same seed gives the same first draw, so a draw taken by emit() or step() from this
    // generator would shift the number compared below.
    Random::seed(7);
    const int first = Random::range(0, 1000000);
    Random::seed(7);
    fx.emit(burst(), {0, 0, 0}, {0, 1, 0});
    fx.step(0.1f);
    EXPECT_EQ(Random::range(0, 1000000), first)
        << "the game's draws are as they would be without effects";
    fx.clear();
    EXPECT_TRUE(fx.particles().empty());
}

} // namespace
} // namespace th::testing
