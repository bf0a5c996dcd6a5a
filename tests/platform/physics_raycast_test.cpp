// Ray casts: each shape under rotation and scale, layers, range, nearest first, the topmost
// parent, hidden and disabled colliders, rays from inside a shape, and rays with no direction.
#include "engine_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

#include <cmath>
#include <functional>
#include <limits>

namespace th::testing {
namespace {

// Scenes of boxes, spheres and capsules are built, rays are cast through the static Physics calls,
// and the hit's distance, point, normal and object are compared with values worked out by hand.
// The casts take no engine, so colliders left by an earlier case would be hit too; cases that run
// in a loop therefore use an engine of their own or destroy their objects. Most casts follow a
// change with no frame in between, so a query has to see the scene as it stands at that moment.
// Distances may be off by this much.
constexpr float eps = 1e-4f;

// Resets the shared Physics state before a test builds its scene, and offers a box of a given
// place and size, by default a unit cube, whose near face lies half its size in front of its
// centre.
class RaycastTest : public EngineTest {
  protected:
    RaycastTest() { Physics::reset(); }

    SceneObject& box_at(const char* name, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
        SceneObject& o = engine.create_object(name);
        o.transform().set_local_position(at);
        o.add<BoxCollider>().size = size;
        return o;
    }
};

// Holds one scene with one ray: build() fills an empty engine, and the rest says what the ray must
// find there.
struct ShapeCase {
    const char* what;
    std::function<void(Engine&)> build;
    glm::vec3 origin;
    glm::vec3 direction;
    float distance; // < 0: no hit
    // Left at zero, the normal is not checked; this serves misses and hits on an edge, where two
    // faces meet and either normal would do.
    glm::vec3 normal;
};

TEST_F(RaycastTest, EachShapeIsHitWhereItsWorldTransformPutsIt) {
    const float no_hit = -1.0f;
    const ShapeCase cases[] = {
        {"unit box ahead",
         [](Engine& e) { e.create_object("b").add<BoxCollider>(); },
         {0, 0, -10},
         {0, 0, 1},
         9.5f,
         {0, 0, -1}},
        {"box centre and size in its own space",
         [](Engine& e) {
             auto& b = e.create_object("b").add<BoxCollider>();
             // The near face lies at 2 - 3 / 2 = 0.5, so a ray from z = -10 travels 10.5.
             b.center = {0, 0, 2};
             b.size = {1, 1, 3};
         },
         {0, 0, -10},
         {0, 0, 1},
         10.5f,
         {0, 0, -1}},
        {"box stretched along its x and turned a quarter about y: the long side faces the ray",
         [](Engine& e) {
             auto& o = e.create_object("b");
             o.transform().set_local_scale({4, 1, 1});
             // Scale applies before the turn: the side of length 4 along x ends up along z and
             // reaches from -2 to 2, so the hit comes after 8. The other order would give 9.5.
             o.transform().set_local_euler({0, 90, 0});
             o.add<BoxCollider>();
         },
         {0, 0, -10},
         {0, 0, 1},
         8.0f,
         {0, 0, -1}},
        {"box under a scaled and moved parent",
         [](Engine& e) {
             auto& p = e.create_object("p");
             p.transform().set_local_position({0, 5, 0});
             // The child's unit box grows to half a side of 1.5 and rides up to y = 5 with its
             // parent, so the hit is at 10 - 1.5 = 8.5.
             p.transform().set_local_scale(glm::vec3(3.0f));
             e.create_object("c", &p).add<BoxCollider>();
         },
         {0, 5, -10},
         {0, 0, 1},
         8.5f,
         {0, 0, -1}},
        {"ray from the side of a box: hits the side face",
         [](Engine& e) { e.create_object("b").add<BoxCollider>(); },
         {10, 0.2f, 0},
         {-1, 0, 0},
         9.5f,
         {1, 0, 0}},
        {"ray passing beside a box",
         [](Engine& e) { e.create_object("b").add<BoxCollider>(); },
         {0.6f, 0, -10},
         {0, 0, 1},
         no_hit,
         {}},
        {"box turned 45 degrees about y: its edge comes nearer",
         [](Engine& e) {
             auto& o = e.create_object("b");
             // The edge reaches half the diagonal, 0.707, towards the ray in place of the flat
             // side's 0.5.
             o.transform().set_local_euler({0, 45, 0});
             o.add<BoxCollider>();
         },
         {0, 0, -10},
         {0, 0, 1},
         10.0f - std::sqrt(0.5f),
         {}},
        {"sphere under uneven scale keeps its largest scale",
         [](Engine& e) {
             auto& o = e.create_object("s");
             // A sphere stays round: the radius of 0.5 takes the largest scale, 3, and becomes 1.5
             // even along z, where the scale is 1.
             o.transform().set_local_scale({1, 3, 1});
             o.add<SphereCollider>();
         },
         {0, 0, -10},
         {0, 0, 1},
         8.5f,
         {0, 0, -1}},
        {"sphere with its centre moved",
         [](Engine& e) {
             // The centre moves to z = 1, so the surface is met at 0.5, after 10.5. In the next
             // case a ray 0.3 off centre meets the radius of 0.5 at a depth of sqrt(0.25 - 0.09) =
             // 0.4, and the normal is (0, 0.3, -0.4) / 0.5.
             e.create_object("s").add<SphereCollider>().center = {0, 0, 1};
         },
         {0, 0, -10},
         {0, 0, 1},
         10.5f,
         {0, 0, -1}},
        {"sphere grazed off centre",
         [](Engine& e) { e.create_object("s").add<SphereCollider>(); },
         {0, 0.3f, -10},
         {0, 0, 1},
         10.0f - 0.4f,
         {0, 0.6f, -0.8f}},
        {"sphere missed just outside its radius",
         [](Engine& e) { e.create_object("s").add<SphereCollider>(); },
         {0, 0.51f, -10},
         {0, 0, 1},
         no_hit,
         {}},
        {"capsule side",
         [](Engine& e) { e.create_object("c").add<CapsuleCollider>(); },
         {0, 0, -10},
         {0, 0, 1},
         9.5f,
         {0, 0, -1}},
        {"capsule cap, off the straight part",
         [](Engine& e) { e.create_object("c").add<CapsuleCollider>(); },
         {0, 0.8f, -10},
         {0, 0, 1},
         10.0f - 0.4f,
         {0, 0.6f, -0.8f}},
        {"capsule from above meets the top of its cap",
         [](Engine& e) { e.create_object("c").add<CapsuleCollider>(); },
         {0, 10, 0},
         {0, -1, 0},
         9.0f,
         {0, 1, 0}},
        {"capsule along x (turned about z) from above, over the end cap",
         [](Engine& e) {
             auto& o = e.create_object("c");
             // The capsule has radius 0.5 and height 2, so its cap centres lie 0.5 from the
             // middle. At x = 0.9 the ray is 0.4 beyond one, and the cap's surface is sqrt(0.25 -
             // 0.16) = 0.3 high there.
             o.transform().set_local_euler({0, 0, 90});
             o.add<CapsuleCollider>();
         },
         {0.9f, 10, 0},
         {0, -1, 0},
         10.0f - 0.3f,
         {0.8f, 0.6f, 0}},
        {"capsule along its z axis is missed from above beyond its end",
         [](Engine& e) { e.create_object("c").add<CapsuleCollider>().axis = CapsuleAxis::z; },
         {0, 10, 1.01f},
         {0, -1, 0},
         no_hit,
         {}},
        {"capsule height follows the scale of its axis, radius the other scales",
         [](Engine& e) {
             auto& o = e.create_object("c");
             // The capsule stands along y: its height of 2 doubles to 4, and its radius takes the
             // larger of the x and z scales, 2 and not 1. The top is at y = 2, which is 8 below
             // the ray's start.
             o.transform().set_local_scale({2, 2, 1});
             o.add<CapsuleCollider>(); // radius 1, height 4
         },
         {0, 10, 0},
         {0, -1, 0},
         8.0f,
         {0, 1, 0}},
        {"capsule shorter than it is wide is a sphere",
         [](Engine& e) { e.create_object("c").add<CapsuleCollider>().height = 0.5f; },
         {0, 10, 0},
         {0, -1, 0},
         9.5f,
         {0, 1, 0}},
        {"ray along a capsule's axis, from below",
         [](Engine& e) { e.create_object("c").add<CapsuleCollider>(); },
         {0, -10, 0},
         {0, 1, 0},
         9.0f,
         {0, -1, 0}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The engine lives for one turn of the loop and takes its colliders with it, so a case is
        // not disturbed by the shapes of the one before.
        Engine local;
        c.build(local);
        const auto hit = Physics::raycast(c.origin, c.direction, 1000.0f);
        if (c.distance < 0.0f) {
            EXPECT_FALSE(hit.has_value());
            // A miss has no point or normal to check, and reading the empty result would be an
            // error.
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, c.distance, eps);
        // The direction is brought to unit length first, because the distance is in world units
        // and not in multiples of the direction.
        const glm::vec3 expected_point = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::distance(hit->point, expected_point), 0.0f, eps);
        if (c.normal != glm::vec3(0.0f)) {
            EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, eps)
                << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
        }
    }
}

TEST_F(RaycastTest, NearestHitComesFirstWhateverTheOrderOfCreation) {
    // The boxes are made out of order on purpose; a query that returned them as created would put
    // "far" first.
    box_at("far", {0, 0, 20});
    box_at("near", {0, 0, 5});
    box_at("middle", {0, 0, 10});
    const auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "near");
    const auto all = Physics::raycast_all({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object->name(), "near");
    EXPECT_EQ(all[1].object->name(), "middle");
    EXPECT_EQ(all[2].object->name(), "far");
}

// What a query works out of a box is kept while the box stands still; each change below comes
// after a first cast at the box (which fills what is kept), and a cast along the z axis must then
// see the box as it now is. Boxes start off that axis at x = 3, or on it at x = 0.
TEST_F(RaycastTest, ABoxIsHitWhereItIsNowAfterEveryKindOfChange) {
    // The change gets both the holder and the box, since a box can be moved through its parent as
    // well as directly.
    struct Case {
        const char* what;
        float start_x;
        std::function<void(SceneObject& holder, SceneObject& box)> change;
        float distance; // < 0: no hit
    };
    const float no_hit = -1.0f;
    const Case cases[] = {
        {"nothing changes", 3, [](SceneObject&, SceneObject&) {}, no_hit},
        {"the box moves", 3,
         [](SceneObject&, SceneObject& b) {
             b.transform().set_local_position({0, 0, 6});
         },
         5.5f},
        {"its parent moves", 3,
         [](SceneObject& h, SceneObject&) {
             // The parent's shift adds to the box's local place (3, 0, 10) and gives (0, 0, 6), on
             // the ray with its near face at 5.5.
             h.transform().set_local_position({-3, 0, -4});
         },
         5.5f},
        {"its parent moves it away", 0,
         [](SceneObject& h, SceneObject&) {
             h.transform().set_local_position({3, 0, 0});
         },
         no_hit},
        {"its parent grows", 0,
         [](SceneObject& h, SceneObject&) { h.transform().set_local_scale(glm::vec3(2.0f)); },
         19.0f},
        {"its size changes", 3,
         [](SceneObject&, SceneObject& b) {
             // Seven wide about x = 3, the box now reaches from -0.5 to 6.5 and so covers the ray
             // at x = 0; its depth is unchanged.
             b.get<BoxCollider>()->size = {7, 1, 1};
         },
         9.5f},
        {"its centre changes", 3,
         [](SceneObject&, SceneObject& b) {
             // The box's own place stays put and its collider shifts to (0, 0, 8), so the near
             // face is at 7.5.
             b.get<BoxCollider>()->center = {-3, 0, -2};
         },
         7.5f},
        {"it turns flat", 0,
         [](SceneObject&, SceneObject& b) {
             // Zero height leaves the box without volume. The ray runs right through its plane,
             // and the answer must still be no hit.
             b.transform().set_local_scale({1, 0, 1});
         },
         no_hit},
        {"it is turned off", 0,
         [](SceneObject&, SceneObject& b) { b.get<BoxCollider>()->set_enabled(false); }, no_hit},
        {"it is hidden", 0, [](SceneObject&, SceneObject& b) { b.set_active(false); }, no_hit},
        {"it is moved under another parent", 3,
         [](SceneObject&, SceneObject& b) {
             SceneObject& other = b.engine().create_object("other");
             other.transform().set_local_position({-3, 0, 5});
             // With false the local place is kept and not the world place: (3, 0, 10) under (-3,
             // 0, 5) becomes (0, 0, 15), hit at 14.5. Keeping the world place would leave the box
             // off the ray.
             b.set_parent(&other, false);
         },
         14.5f},
        {"its parent gets a rigid body that moves it", 3,
         [](SceneObject& h, SceneObject&) {
             // A body on the parent applies to the child's box as well. With gravity off the shift
             // below is the one change of place: z = 10 + 2, near face at 11.5.
             h.add<RigidBody>().use_gravity = false;
             h.transform().set_local_position({-3, 0, 2});
         },
         11.5f},
    };
    for (const Case& c : cases) {
        SceneObject& holder = engine.create_object("holder");
        SceneObject& box = engine.create_object("box", &holder);
        box.transform().set_local_position({c.start_x, 0, 10});
        box.add<BoxCollider>();
        // This cast is needed: it fills what is kept for the box, so that a stale value could show
        // up after the change.
        ASSERT_TRUE(Physics::raycast({c.start_x, 0, 0}, {0, 0, 1}, 100.0f)) << c.what;
        c.change(holder, box);
        const auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
        // The yes-or-no query has to see the same change as the full one.
        EXPECT_EQ(Physics::raycast_any({0, 0, 0}, {0, 0, 1}, 100.0f), hit.has_value()) << c.what;
        if (c.distance < 0.0f) {
            EXPECT_FALSE(hit) << c.what;
        } else {
            ASSERT_TRUE(hit) << c.what;
            EXPECT_NEAR(hit->distance, c.distance, eps) << c.what;
        }
        engine.destroy(holder);
        // One case hangs the box under "other", outside the holder, so destroying the holder would
        // leave it in the path of later casts.
        if (SceneObject* other = engine.find_path("other")) engine.destroy(*other);
        backend.frame();
    }
}

TEST_F(RaycastTest, ASphereIsHitWhereItIsNowAfterEveryKindOfChange) {
    // The ball starts at (3, 0, 10) with radius 0.5, clear of the ray along z. A parent scale of 8
    // moves its centre to (24, 0, 80) with radius 4, still a miss, while a radius of 5 reaches the
    // ray at 10 - sqrt(25 - 9) = 6.
    struct Case {
        const char* what;
        std::function<void(SceneObject& holder, SphereCollider& ball)> change;
        float distance; // along +z from the origin; < 0: no hit
    };
    const float no_hit = -1.0f;
    const Case cases[] = {
        {"nothing changes", [](SceneObject&, SphereCollider&) {}, no_hit},
        {"its parent moves it onto the ray",
         [](SceneObject& h, SphereCollider&) {
             h.transform().set_local_position({-3, 0, 0});
         },
         9.5f},
        {"its parent grows",
         [](SceneObject& h, SphereCollider&) { h.transform().set_local_scale(glm::vec3(8.0f)); },
         no_hit},
        {"its radius grows", [](SceneObject&, SphereCollider& b) { b.radius = 5.0f; }, 6.0f},
        {"its centre moves",
         [](SceneObject&, SphereCollider& b) {
             // The centre in the world becomes (0, 0, 12), and half a unit of radius puts the hit
             // at 11.5.
             b.center = {-3, 0, 2};
         },
         11.5f},
    };
    for (const Case& c : cases) {
        SceneObject& holder = engine.create_object("holder");
        SceneObject& o = engine.create_object("ball", &holder);
        o.transform().set_local_position({3, 0, 10});
        SphereCollider& ball = o.add<SphereCollider>();
        ASSERT_TRUE(Physics::raycast({3, 0, 0}, {0, 0, 1}, 100.0f)) << c.what;
        // The ball must be off this ray at first, or a later hit would prove nothing about the
        // change.
        ASSERT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f)) << c.what;
        c.change(holder, ball);
        const auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
        if (c.distance < 0.0f) {
            EXPECT_FALSE(hit) << c.what;
        } else {
            ASSERT_TRUE(hit) << c.what;
            EXPECT_NEAR(hit->distance, c.distance, eps) << c.what;
        }
        engine.destroy(holder);
        backend.frame();
    }
}

TEST_F(RaycastTest, AnyHitAgreesWithTheNearestHit) {
    box_at("wall", {0, 0, 10}, {4, 4, 1});
    engine.create_object("ball").add<SphereCollider>().center = {0, 0, 20};
    SceneObject& pole = engine.create_object("pole");
    pole.transform().set_local_position({5, 0, 5});
    pole.add<CapsuleCollider>();
    // The ranges lie on both sides of the hits. Straight ahead the wall is met at exactly 9.5;
    // along the slightly slanted ray it is met at about 9.56, so 9.5 falls short and 10 reaches
    // it. The pole is met at about 6.57, and the rays up and to the left hit nothing.
    for (const glm::vec3 dir : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 1), glm::vec3(0, 1, 0),
                                glm::vec3(-1, 0, 0), glm::vec3(0.1f, 0.05f, 1)})
        for (const float range : {5.0f, 9.5f, 10.0f, 30.0f})
            EXPECT_EQ(Physics::raycast_any({0, 0, 0}, dir, range),
                      Physics::raycast({0, 0, 0}, dir, range).has_value())
                << dir.x << " " << dir.y << " " << dir.z << " within " << range;
}

TEST_F(RaycastTest, DirectionNeedNotBeOfUnitLength) {
    box_at("b", {0, 0, 10});
    const auto hit = Physics::raycast({0, 0, 0}, {0, 0, 7}, 100.0f);
    ASSERT_TRUE(hit);
    // Were the length of 7 not taken out, the result would be 9.5 / 7, about 1.36.
    EXPECT_NEAR(hit->distance, 9.5f, eps);
}

TEST_F(RaycastTest, RangeEndsTheRayAndIncludesItsLastPoint) {
    box_at("b", {0, 0, 10});
    // The near face is at 9.5: a range a hair shorter misses, an equal one hits, zero reaches
    // nothing, and an infinite range has to work without spoiling the arithmetic.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 9.49f));
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 9.5f));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 0.0f));
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity()));
}

TEST_F(RaycastTest, LayerMaskLetsTheRayPassThroughOtherLayers) {
    box_at("glass", {0, 0, 5}).set_layer(4);
    box_at("wall", {0, 0, 10}).set_layer(9);
    auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "glass");
    // Clearing one bit from the full mask leaves the other layers visible, so the ray goes on
    // through the glass at 4.5 to the wall.
    const LayerMask not_glass = Physics::all_layers & ~Physics::layer_bit(4);
    hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, not_glass);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "wall");
    // Neither box is on layer 0, so a mask with that bit alone finds nothing.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::layer_bit(0)));
    // Numbers outside 0 to 31 give an empty mask; shifting a 32-bit one by them would be
    // undefined. Layer 31 uses the top bit, which calls for an unsigned value.
    EXPECT_EQ(Physics::layer_bit(32), 0u);
    EXPECT_EQ(Physics::layer_bit(-1), 0u);
    EXPECT_EQ(Physics::layer_bit(31), 0x80000000u);
}

TEST_F(RaycastTest, HitNamesTheColliderItsObjectAndTheTopmostParent) {
    SceneObject& soldier = engine.create_object("soldier");
    soldier.set_tag("Flesh");
    soldier.transform().set_local_position({0, 0, 10});
    SceneObject& body = engine.create_object("body", &soldier);
    SceneObject& arm = engine.create_object("arm", &body);
    // The arm is two levels below the soldier and takes its z = 10 from him, so the cast at y = 1
    // meets it there.
    arm.transform().set_local_position({0, 1, 0});
    auto& arm_box = arm.add<BoxCollider>();
    const auto hit = Physics::raycast({0, 1, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &arm_box);
    EXPECT_EQ(hit->object, &arm);
    EXPECT_EQ(hit->root, &soldier);
    // The tag is set on the soldier and not on the arm, so whoever needs it has to read it from
    // the root.
    EXPECT_EQ(hit->root->tag(), "Flesh");

    SceneObject& lone = box_at("lone", {5, 0, 10});
    const auto lone_hit = Physics::raycast({5, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(lone_hit);
    // An object without a parent is its own root; the field is filled in that case too.
    EXPECT_EQ(lone_hit->root, &lone);
}

TEST_F(RaycastTest, HiddenObjectsAndDisabledCollidersAreNotHit) {
    SceneObject& hidden_parent = engine.create_object("hidden_parent");
    SceneObject& hidden = engine.create_object("hidden", &hidden_parent);
    hidden.transform().set_local_position({0, 0, 3});
    hidden.add<SphereCollider>();
    // The child itself stays active and is hidden through its parent. Like the switched-off box at
    // z = 6, it stands in front of the target and would be hit first if it counted.
    hidden_parent.set_active(false);
    SceneObject& off = box_at("off", {0, 0, 6});
    off.get<BoxCollider>()->set_enabled(false);
    box_at("target", {0, 0, 9});

    auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "target");

    // Showing the parent brings the child's collider back to queries at once, with no frame run.
    hidden_parent.set_active(true);
    hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "hidden");
}

TEST_F(RaycastTest, RayFromInsideAShapeSeesOutOfIt) {
    // A camera inside its own player's capsule must still find what is in front.
    SceneObject& player = engine.create_object("player");
    // The start at (0, 0.5, 0) lies inside the capsule, the box of half size 1.5 and the sphere of
    // radius 2, so the rule is tested for the three kinds of shape in one cast.
    player.add<CapsuleCollider>();
    player.add<BoxCollider>().size = glm::vec3(3.0f);
    player.add<SphereCollider>().radius = 2.0f;
    box_at("enemy", {0, 0, 10});
    const auto hit = Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "enemy");
}

TEST_F(RaycastTest, RayWithNoDirectionHitsNothingAndSaysSoOnce) {
    // The ray starts at z = -200, outside the big box, which ends at -50; the result is empty
    // because of the direction and not because of a start inside a shape.
    box_at("b", {0, 0, 0}, glm::vec3(100.0f));
    box_at("c", {0, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both a zero vector and one holding NaN have to be caught; neither can be brought to unit
    // length.
    for (glm::vec3 dir : {glm::vec3(0.0f), glm::vec3(nan, 0, 0)}) {
        LogCapture log;
        EXPECT_FALSE(Physics::raycast({0, 0, -200}, dir, 1000.0f));
        EXPECT_TRUE(Physics::raycast_all({0, 0, -200}, dir, 1000.0f).empty());
        // Two casts give two lines, although two boxes are in the scene: the message is written
        // per call and not per collider.
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_TRUE(log.contains("has no direction"));
    }
}

TEST_F(RaycastTest, CollidersAddedToAHiddenObjectJoinWhenItIsShown) {
    SceneObject& o = engine.create_object("late");
    // The object is hidden before it gets its collider, so the collider has to start out of reach
    // of queries and join when the object is shown, not when it is added.
    o.set_active(false);
    o.transform().set_local_position({0, 0, 4});
    o.add<BoxCollider>();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
    o.set_active(true);
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
}

} // namespace
} // namespace th::testing
