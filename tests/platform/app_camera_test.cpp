// The main camera and the mapping between screen points and world rays.
#include "engine_fixture.h"
#include "platform/app/camera.h"
#include "platform/app/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"

#include <cmath>

namespace th::testing {
namespace {

// Checks which camera counts as the main one and how screen points turn into world rays and back.
// Screen size is static state, so the fixture fixes it at 1600 by 900 before each test and resets
// it afterwards; the expected numbers rely on that size. Screen points count from the bottom-left
// corner with y upwards, and an unrotated camera looks along +Z. The last ray test joins this
// mapping to the physics raycast.
constexpr float eps = 1e-4f;

class CameraTest : public EngineTest {
  protected:
    CameraTest() {
        Screen::reset();
        Screen::set_size(1600, 900);
    }
    ~CameraTest() override { Screen::reset(); }

    Camera& camera_at(const char* name, glm::vec3 at, glm::vec3 euler = {}) {
        SceneObject& o = engine.create_object(name);
        // Camera::main finds cameras by this tag, so each camera made here is a candidate.
        o.set_tag("MainCamera");
        o.transform().set_local_position(at);
        o.transform().set_local_euler(euler);
        return o.add<Camera>();
    }
};

TEST_F(CameraTest, MainCameraIsTheEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject& untagged = engine.create_object("untagged");
    untagged.add<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);

    Camera& first = camera_at("first", {});
    Camera& second = camera_at("second", {});
    // Both cameras qualify and the one made first is chosen. It is chosen again once its object is
    // back on, so the answer follows the present state and is not remembered.
    EXPECT_EQ(Camera::main(), &first);
    first.object().set_active(false);
    EXPECT_EQ(Camera::main(), &second);
    second.set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.object().set_active(true);
    EXPECT_EQ(Camera::main(), &first);
}

TEST_F(CameraTest, ScreenCentreLooksStraightAheadFromTheNearPlane) {
    // The 90 degree turn about Y swings forward from +Z to +X, so the near plane lies at x = 1 +
    // near_clip.
    Camera& cam = camera_at("cam", {1, 2, 3}, {0, 90, 0}); // facing +X
    const Ray ray = cam.screen_point_to_ray(800, 450);
    EXPECT_NEAR(glm::distance(ray.direction, glm::vec3(1, 0, 0)), 0.0f, eps);
    EXPECT_NEAR(glm::distance(ray.origin, glm::vec3(1 + cam.near_clip, 2, 3)), 0.0f, eps);
}

TEST_F(CameraTest, ScreenEdgesLieOnTheFieldOfView) {
    Camera& cam = camera_at("cam", {});
    // The field of view is the vertical one: 60 degrees gives 30 above and 30 below the centre.
    cam.field_of_view = 60.0f;
    // The top edge is half the field of view above the forward direction.
    Ray top = cam.screen_point_to_ray(800, 900);
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3f);
    EXPECT_NEAR(top.direction.x, 0.0f, eps);
    // The bottom-left corner: left by the aspect times as much, and below.
    Ray corner = cam.screen_point_to_ray(0, 0);
    // At distance 1 the view reaches t = 0.577 up and down, and 0.577 * 16 / 9 = 1.026 to each
    // side.
    const float t = std::tan(glm::radians(30.0f));
    const glm::vec3 expected = glm::normalize(glm::vec3(-t * 16.0f / 9.0f, -t, 1.0f));
    EXPECT_NEAR(glm::distance(corner.direction, expected), 0.0f, eps);
}

TEST_F(CameraTest, ScreenAndWorldPointsMapBackAndForth) {
    Camera& cam = camera_at("cam", {4, 1, -2}, {10, 30, 0});
    cam.field_of_view = 45.0f;
    // The z of a screen point is its depth from the camera, which the way back has to recover
    // along with the pixels.
    for (glm::vec3 p :
         {glm::vec3(100, 200, 5), glm::vec3(1500, 850, 40), glm::vec3(800, 450, 0.5f)}) {
        const glm::vec3 world = cam.screen_to_world_point(p);
        const glm::vec3 back = cam.world_to_screen_point(world);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-2f);
        // The world point lies on the ray through the same screen point.
        const Ray ray = cam.screen_point_to_ray(p.x, p.y);
        const glm::vec3 along = world - ray.origin;
        // With a ray direction of length 1, the length of this cross product is the point's
        // distance from the ray.
        EXPECT_NEAR(glm::length(glm::cross(along, ray.direction)), 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, RayThroughTheCrosshairFindsWhatIsInFrontOfTheMainCamera) {
    camera_at("cam", {0, 1.6f, 0});
    SceneObject& soldier = engine.create_object("soldier");
    soldier.transform().set_local_position({0, 1.6f, 12});
    SceneObject& head = engine.create_object("head", &soldier);
    // The collider sits on the child, yet the hit has to name the soldier as its root.
    head.add<BoxCollider>();
    const Ray ray = Camera::main()->screen_point_to_ray(Screen::width() / 2, Screen::height() / 2);
    const auto hit = Physics::raycast(ray, 50000.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->root, &soldier);
    // Off to the side of the screen the ray misses.
    EXPECT_FALSE(Physics::raycast(Camera::main()->screen_point_to_ray(0, 0), 50000.0f));
}

TEST_F(CameraTest, ScreenSizeNeverDropsBelowOnePixel) {
    // Zero and negative sizes are both raised to 1, so a division by the height stays defined.
    Screen::set_size(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    Screen::reset();
    EXPECT_EQ(Screen::width(), Screen::default_width);
}

} // namespace
} // namespace th::testing
