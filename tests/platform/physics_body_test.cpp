// Rigid bodies: the fixed-step integrator, gravity, constraints, the frozen game, the ground plane
// and static boxes. And the distance between flat box colliders.
#include "engine_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

#include <cmath>

namespace th::testing {
namespace {

// Bodies are placed in a scene, frames are run through the backend, and the resulting positions
// and speeds are compared with values worked out by hand. Sixty frames make one second, which
// physics cuts into 50 steps of 0.02 s. The ground plane setting belongs to Physics and not to the
// engine, so the fixture resets Physics before and after its tests to keep one test's choice out
// of the next. The flat box tests do without the fixture: they ask one collider for its distance
// to another and run no frames.
class BodyTest : public EngineTest {
  protected:
    BodyTest() { Physics::reset(); }
    ~BodyTest() override { Physics::reset(); }

    RigidBody& body_at(glm::vec3 at) {
        SceneObject& o = engine.create_object("body");
        o.transform().set_local_position(at);
        return o.add<RigidBody>();
    }
};

TEST_F(BodyTest, FallsUnderGravityInFixedSteps) {
    // The body starts at the plane's own height, so with the plane left on it could not fall.
    Physics::set_ground_plane(false);
    RigidBody& b = body_at({0, 0, 0});
    backend.frames(60); // one second: 50 steps of 0.02 s
    // Each step adds g*dt to the speed, then moves by the new speed: y = -g dt^2 n(n+1)/2.
    const float expected = -9.81f * 0.02f * 0.02f * 50.0f * 51.0f / 2.0f;
    EXPECT_NEAR(b.position().y, expected, 1e-3f);
    EXPECT_NEAR(b.velocity.y, -9.81f, 1e-3f);
}

TEST_F(BodyTest, WithoutGravityItKeepsItsVelocity) {
    RigidBody& b = body_at({0, 5, 0});
    b.use_gravity = false;
    b.velocity = {2, 0, -1};
    backend.frames(60);
    EXPECT_NEAR(glm::distance(b.position(), glm::vec3(2, 5, -1)), 0.0f, 1e-4f);
}

TEST_F(BodyTest, NothingMovesWhileTheGameIsFrozen) {
    RigidBody& b = body_at({0, 5, 0});
    b.velocity = {1, 0, 0};
    // Gravity and a sideways speed are both in force, so a step taken during the 30 frozen frames
    // would show in the position.
    engine.set_time_scale(0.0f);
    backend.frames(30);
    EXPECT_EQ(b.position(), glm::vec3(0, 5, 0));
    // Frozen frames must leave no time saved up. If those 30 had been stored, half a second of
    // steps would follow at once and x would be far past 0.04.
    engine.set_time_scale(1.0f);
    backend.frames(3); // 0.05 s: two steps, the rest carried to the next frame
    EXPECT_NEAR(b.position().x, 0.04f, 1e-5f);
}

TEST_F(BodyTest, KinematicBodiesMoveOnlyByCode) {
    RigidBody& b = body_at({0, 5, 0});
    b.is_kinematic = true;
    b.velocity = {1, 0, 0};
    backend.frames(30);
    EXPECT_EQ(b.position(), glm::vec3(0, 5, 0));
    // The new position is read from the transform with no frame in between, so set_position() has
    // to reach the transform at once.
    b.set_position({1, 2, 3});
    EXPECT_EQ(b.object().transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(BodyTest, ConstraintsFreezeMovementAndTurningPerAxis) {
    Physics::set_ground_plane(false);
    RigidBody& b = body_at({0, 5, 0});
    b.velocity = {1, 0, 0};
    b.angular_velocity = {0, glm::radians(90.0f), 0}; // a quarter turn a second
    // Flags are joined by "or": height and turning are held, while x stays free and covers 1 unit
    // in the second. Gravity is left on to pull against the held height.
    b.constraints = RigidBody::freeze_position_y | RigidBody::freeze_rotation;
    backend.frames(60);
    EXPECT_NEAR(b.position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(b.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::angle(b.rotation()), 0.0f, 1e-5f);

    b.constraints = RigidBody::constraints_none;
    // The turn is set anew, so this half does not depend on what freezing did to the earlier
    // value. A quarter turn about y carries forward from +z to +x.
    b.angular_velocity = {0, glm::radians(90.0f), 0};
    b.use_gravity = false;
    b.velocity = glm::vec3(0.0f);
    backend.frames(60);
    EXPECT_NEAR(glm::degrees(glm::angle(b.rotation())), 90.0f, 1e-2f);
    EXPECT_NEAR(glm::distance(b.object().transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(BodyTest, ComesToRestOnTheGroundPlane) {
    RigidBody& b = body_at({0, 3, 0});
    b.object().add<SphereCollider>().radius = 0.5f;
    backend.frames(120);
    // The sphere's centre rests one radius above the plane at y = 0. The speed has to be taken
    // away as well, or gravity would go on adding to it while the body lies still.
    EXPECT_NEAR(b.position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(b.velocity.y, 0.0f, 1e-6f);
    // A body without a collider rests with its position on the plane.
    RigidBody& point = body_at({2, 1, 0});
    backend.frames(60);
    EXPECT_NEAR(point.position().y, 0.0f, 1e-5f);
}

TEST_F(BodyTest, IsStoppedByAStaticBoxButNotByAnotherBody) {
    Physics::set_ground_plane(false);
    SceneObject& wall = engine.create_object("wall");
    wall.transform().set_local_position({3, 0, 0});
    wall.add<BoxCollider>(); // near face at x = 2.5

    SceneObject& crate = engine.create_object("crate");
    crate.transform().set_local_position({-3, 0, 0});
    crate.add<BoxCollider>();
    crate.add<RigidBody>().use_gravity = false; // a moving body is no obstacle

    RigidBody& b = body_at({-6, 0, 0});
    b.object().add<BoxCollider>();
    b.use_gravity = false;
    b.velocity = {5, 0.0f, 0};
    // Two seconds at 5 units a second would carry the body from -6 to 4. It has to pass the crate
    // at -3, where a stop would leave it at -4, and end with its centre at 2, half a box short of
    // the wall.
    backend.frames(120);
    EXPECT_NEAR(b.position().x + 0.5f, 2.5f, 1e-4f);
    EXPECT_NEAR(b.velocity.x, 0.0f, 1e-6f);
}

TEST_F(BodyTest, AStaticBoxThatIsMovedOrResizedStopsBodiesWhereItIsNow) {
    Physics::set_ground_plane(false);
    SceneObject& holder = engine.create_object("holder");
    // The wall hangs under a holder so that it can be moved through its parent, with neither its
    // own transform nor its collider touched.
    SceneObject& wall = engine.create_object("wall", &holder);
    wall.transform().set_local_position({3, 0, 0});
    BoxCollider& box = wall.add<BoxCollider>(); // near face at x = 2.5
    RigidBody& b = body_at({-6, 0, 0});
    b.object().add<BoxCollider>();
    b.use_gravity = false;
    b.velocity = {5, 0, 0};
    backend.frames(120);
    ASSERT_NEAR(b.position().x, 2.0f, 1e-4f);

    // The wall's local x of 3 now lies at 10 in the world. The body may go on from 2 to 9;
    // stopping against the old place would hold it at 2.
    holder.transform().set_local_position({7, 0, 0}); // near face at x = 9.5
    // The wall took the speed away on contact, so it is given again before the next run.
    b.velocity = {5, 0, 0};
    backend.frames(120);
    EXPECT_NEAR(b.position().x, 9.0f, 1e-4f);

    box.size = {1, 1, 1};
    // The centre is an offset in the wall's own space: 7 + 3 + 4 = 14, less half the size, puts
    // the near face at 13.5.
    box.center = {4, 0, 0}; // near face at x = 13.5
    b.velocity = {5, 0, 0};
    backend.frames(120);
    EXPECT_NEAR(b.position().x, 13.0f, 1e-4f);
}

TEST_F(BodyTest, SlidesAlongATurnedStaticBoxAndKeepsTheSidewaysSpeed) {
    Physics::set_ground_plane(false);
    SceneObject& wall = engine.create_object("wall");
    wall.transform().set_local_position({0, -2, 0});
    wall.transform().set_local_euler({0, 30, 0}); // turned about the vertical: still a flat top
    wall.add<BoxCollider>().size = {20, 1, 20};
    RigidBody& b = body_at({0, 1, 0});
    b.object().add<SphereCollider>().radius = 0.5f;
    b.velocity = {1, 0, 0};
    // The sphere falls 2 units, then slides; in two seconds it gets to x = 2, well inside the 20
    // wide top. Contact takes away the speed into the face and leaves the speed along it, without
    // friction.
    backend.frames(120);
    EXPECT_NEAR(b.position().y, -1.0f, 1e-3f); // resting on the top face at y = -1.5
    EXPECT_NEAR(b.velocity.x, 1.0f, 1e-5f);
}

// Places the second box against a first one of unit size that stands unturned at the origin. A
// negative distance is the depth of the overlap.
struct FlatCase {
    const char* what;
    glm::vec3 b_position;
    float b_turn; // degrees about z
    glm::vec3 b_scale;
    glm::vec2 b_offset;
    float distance;
};

TEST(BoxCollider2DTest, DistanceBetweenBoxesIsTheGapOrMinusTheDepth) {
    // Half widths are taken after turn and scale: at 45 degrees the corner reaches 0.707, so the
    // gap is 2 - 0.5 - 0.707 = 0.793. An offset of -0.5 under a scale of 2 shifts the box by -1,
    // leaving 3 - 1 - 1 - 0.5 = 0.5. In an overlap the shallower axis counts: 0.25 along x, not
    // 0.9 along y.
    const FlatCase cases[] = {
        {"apart along x", {3, 0, 0}, 0, {1, 1, 1}, {0, 0}, 2.0f},
        {"apart along y, depth ignored", {0, -2.25f, 40}, 0, {1, 1, 1}, {0, 0}, 1.25f},
        {"corner to corner", {2, 2, 0}, 0, {1, 1, 1}, {0, 0}, std::sqrt(2.0f)},
        {"turned corner first", {2, 0, 0}, 45, {1, 1, 1}, {0, 0}, 1.5f - std::sqrt(0.5f)},
        {"scaled", {3, 0, 0}, 0, {2, 1, 1}, {0, 0}, 1.5f},
        {"offset in the object's space", {3, 0, 0}, 0, {2, 1, 1}, {-0.5f, 0}, 0.5f},
        {"touching", {1, 0, 0}, 0, {1, 1, 1}, {0, 0}, 0.0f},
        {"overlapping by a quarter", {0.75f, 0.1f, 0}, 0, {1, 1, 1}, {0, 0}, -0.25f},
        {"same place", {0, 0, 0}, 0, {1, 1, 1}, {0, 0}, -1.0f},
    };
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        SceneObject& a = engine.create_object("a");
        auto& ca = a.add<BoxCollider2D>();
        SceneObject& b = engine.create_object("b");
        b.transform().set_local_position(c.b_position);
        b.transform().set_local_euler({0, 0, c.b_turn});
        b.transform().set_local_scale(c.b_scale);
        auto& cb = b.add<BoxCollider2D>();
        cb.offset = c.b_offset;
        const ColliderDistance2D d = ca.distance(cb);
        ASSERT_TRUE(d.is_valid);
        EXPECT_NEAR(d.distance, c.distance, 1e-4f);
        // Touching boxes, at distance zero, count as overlapped.
        EXPECT_EQ(d.is_overlapped, c.distance <= 0.0f);
        const ColliderDistance2D back = cb.distance(ca);
        EXPECT_NEAR(back.distance, c.distance, 1e-4f) << "the distance is the same both ways";
    }
}

TEST(BoxCollider2DTest, DistanceIsInvalidForADisabledOrHiddenCollider) {
    Engine engine;
    auto& a = engine.create_object("a").add<BoxCollider2D>();
    SceneObject& bo = engine.create_object("b");
    auto& b = bo.add<BoxCollider2D>();
    bo.transform().set_local_position({5, 0, 0});
    EXPECT_TRUE(a.distance(b).is_valid);
    // The normal points from the collider asked towards the one passed in, here along +x.
    EXPECT_NEAR(a.distance(b).normal.x, 1.0f, 1e-5f);
    b.set_enabled(false);
    EXPECT_FALSE(a.distance(b).is_valid);
    // The collider is switched on again first, so that the last check can fail for the hidden
    // object alone.
    b.set_enabled(true);
    bo.set_active(false);
    EXPECT_FALSE(a.distance(b).is_valid);
}

TEST_F(BodyTest, PeopleDoNotWalkThroughEachOtherButThroughTheDead) {
    const auto person = [&](glm::vec3 at) -> RigidBody& {
        RigidBody& b = body_at(at);
        auto& c = b.object().add<CapsuleCollider>();
        // The centre sits at half the height, which puts the capsule's lowest point at the
        // object's position; a person standing on the ground therefore has y = 0.
        c.center = {0, 1, 0};
        c.radius = 0.4f;
        c.height = 2.0f;
        b.constraints = RigidBody::freeze_rotation;
        return b;
    };
    RigidBody& walker = person({-3, 0, 0});
    // Standing 0.1 to the side makes the meeting off centre, which gives the walker a side to
    // slide round.
    RigidBody& stander = person({0, 0, 0.1f});
    float closest = 1e9f;
    for (int f = 0; f < 150; ++f) {
        // The walking speed is renewed before each frame, since contact may change it; y is passed
        // through so that falling and landing still work.
        walker.velocity = {3, walker.velocity.y, 0};
        backend.frame();
        const glm::vec3 d = walker.position() - stander.position();
        // The distance is measured flat, in x and z, and the smallest over the whole walk is kept,
        // so a brief overlap between start and end is caught too. Two radii of 0.4 touch at 0.8;
        // 0.12 of give is allowed.
        closest = std::min(closest, glm::length(glm::vec2(d.x, d.z)));
    }
    // Walked into, the one standing gives a little and the walker slides round him.
    EXPECT_GE(closest, 0.8f - 0.12f) << "their bodies never overlap";

    RigidBody& dead = person({6, 0, 0});
    // Being kinematic is what marks this body as dead here; its capsule stays on.
    dead.is_kinematic = true;
    RigidBody& runner = person({4, 0, 0});
    // In one second the runner covers 3 units, from 4 to 7. Stopped by the body at 6 it would stay
    // near 5.2.
    for (int f = 0; f < 60; ++f) {
        runner.velocity = {3, runner.velocity.y, 0};
        backend.frame();
    }
    EXPECT_GT(runner.position().x, 6.5f) << "a body lying dead stops nobody";
}

} // namespace
} // namespace th::testing
