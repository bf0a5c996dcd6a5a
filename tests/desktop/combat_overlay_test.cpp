// What the fight shows over the world, read from the kit: the hit marker and damage numbers when
// the player's shots land, the red edge toward whoever shot the player, and the scope.
#include "desktop_fixture.h"

#include "platform/animation/renderer.h"
#include "platform/backends/desktop/combat_overlay.h"
#include "platform/kit/ai.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/soldier_template.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_zoom.h"

namespace th::testing {
namespace {

// Drives one overlay, frame by frame, from a real player rig and posed soldiers, then reads back
// what it would draw. Each test changes the world first (a shot, damage, a zoom, a tint), runs
// frame(), and looks at the overlay's marker, texts, edges, scope or quads. The engine steps
// before the overlay updates, so a change shows in the very next frame() call. The overlay keeps
// its fades between updates, so later checks in a test wait for earlier effects to end.
constexpr glm::vec2 screen{1280.0f, 720.0f};

class CombatOverlayTest : public DesktopTest {
  protected:
    CombatOverlayTest() {
        rig = build_player_rig(engine, {});
        backend.frames(30); // the pistol is drawn and ready
    }
    // Time is handed to the overlay rather than read from a clock, so fades are repeatable: 60
    // calls are exactly one second of overlay time.
    void frame() {
        backend.frame();
        now += 1.0 / 60.0;
        overlay.update(engine, now, screen);
    }
    SceneObject& soldier_at(glm::vec3 at) {
        SceneObject& s = build_soldier(engine, SoldierSettings{});
        s.transform().set_position(at);
        // With its AI off the soldier neither moves nor shoots, so whatever the overlay shows
        // comes from the test's own steps.
        s.get<AI>()->set_enabled(false);
        return s;
    }
    WeaponBehavior& pistol() { return *rig.weapon_behaviours[0]; }

    CombatOverlay overlay;
    double now = 0.0;
};

TEST_F(CombatOverlayTest, AShotThatLandsShowsTheMarkerAndTheDamageOverTheSoldier) {
    const glm::vec3 eye = rig.camera->transform().position();
    // The soldier's origin sits 8 units ahead and 1.2 below the eye, so a level shot meets its
    // body above the origin.
    SceneObject& s =
        soldier_at(eye + rig.camera->transform().forward() * 8.0f - glm::vec3(0, 1.2f, 0));
    frame();
    EXPECT_FALSE(overlay.marker_shown());
    EXPECT_TRUE(overlay.texts.empty());
    // Without spread the shot follows the view exactly, so the hit does not depend on chance.
    pistol().spreadDegrees = 0.0f;
    ASSERT_TRUE(pistol().Fire());
    frame();
    EXPECT_TRUE(overlay.marker_shown()) << "the shot landed";
    ASSERT_EQ(overlay.texts.size(), 1u);
    EXPECT_EQ(overlay.texts[0].text, "34") << "the pistol's damage";
    // The middle is x = 640, so 600 to 680 passes; y counts upwards, so above 360 is the upper
    // half.
    EXPECT_NEAR(overlay.texts[0].at.x, screen.x / 2, 40.0f) << "over the soldier";
    EXPECT_GT(overlay.texts[0].at.y, screen.y / 2);
    for (int f = 0; f < 60; ++f)
        frame();
    EXPECT_FALSE(overlay.marker_shown());
    EXPECT_TRUE(overlay.texts.empty()) << "gone after a moment";

    // A miss shows nothing, and hits that are not the player's show the number but no marker.
    s.transform().set_position({40, 0, 40});
    frame();
    ASSERT_TRUE(pistol().Fire());
    frame();
    EXPECT_FALSE(overlay.marker_shown());
    for (int f = 0; f < 60; ++f)
        frame();
    // Damage given straight to the component passes no weapon of the player's, which is what tells
    // the two cases apart.
    s.get<CharacterDamage>()->ApplyDamage(12.0f);
    frame();
    EXPECT_FALSE(overlay.marker_shown());
    ASSERT_EQ(overlay.texts.size(), 1u);
    EXPECT_EQ(overlay.texts[0].text, "12");
}

TEST_F(CombatOverlayTest, TheEdgeReddensTowardTheShooter) {
    const Transform& view = rig.camera->transform();
    SceneObject& right = soldier_at(view.position() + view.right() * 10.0f - glm::vec3(0, 1.6f, 0));
    frame();
    EXPECT_EQ(overlay.edges(), glm::vec4(0.0f));
    // The lit muzzle flash is what marks this soldier as the shooter. It has to be on before the
    // frame in which the overlay notices the damage.
    right.find_path("Gun/MuzzleFlash")->set_active(true);
    rig.player->ApplyDamage(6.0f);
    frame();
    // Component 1 is the right edge. The soldier stands exactly to the right, so the other three
    // must be exactly zero, not merely faint.
    const glm::vec4 e = overlay.edges();
    EXPECT_GT(e[1], 0.9f) << "the right edge";
    EXPECT_EQ(e[0], 0.0f);
    EXPECT_EQ(e[2], 0.0f);
    EXPECT_EQ(e[3], 0.0f);
    EXPECT_FALSE(overlay.quads.empty());
    // The flash goes out before the wait, so that the second hurt below finds nobody shooting.
    right.find_path("Gun/MuzzleFlash")->set_active(false);
    for (int f = 0; f < 60; ++f)
        frame();
    EXPECT_EQ(overlay.edges(), glm::vec4(0.0f)) << "it fades";

    // Hurt with no shooter seen (the air, a fall): every edge.
    rig.player->ApplyDamage(6.0f);
    frame();
    // The smallest of the four being above 0.9 proves that all edges are lit at once.
    EXPECT_GT(
        std::min({overlay.edges()[0], overlay.edges()[1], overlay.edges()[2], overlay.edges()[3]}),
        0.9f);
}

TEST_F(CombatOverlayTest, ZoomingInPastHalfWayShowsTheScope) {
    frame();
    EXPECT_EQ(overlay.scope_radius, 0.0f);
    // 99 is nearly the end of the slider's travel, well past the half at which the scope appears;
    // a radius of 0 means no scope.
    rig.zoom->fov_radial_slider_value(99.0f);
    for (int f = 0; f < 30; ++f)
        frame();
    ASSERT_GT(rig.zoom->zoom(), 0.5f);
    EXPECT_GT(overlay.scope_radius, 200.0f);
    EXPECT_EQ(overlay.scope_centre, screen * 0.5f);
}

TEST_F(CombatOverlayTest, ATintBelowTheCameraCoversTheWholeView) {
    SceneObject& tint = engine.create_object("Tint", rig.camera);
    Renderer& r = tint.add<Renderer>();
    r.material().set_color("_TintColor", {0.5f, 0.0f, 0.0f, 0.0f});
    frame();
    // The count with alpha 0 is the baseline, so the test holds whatever else the overlay draws;
    // only the one added quad matters.
    const size_t clear = overlay.quads.size();
    r.material().set_color("_TintColor", {0.5f, 0.0f, 0.0f, 0.4f});
    frame();
    ASSERT_EQ(overlay.quads.size(), clear + 1) << "a clear tint draws nothing";
    // The tint is first in the list and spans from corner to corner.
    EXPECT_EQ(overlay.quads.front().min, glm::vec2(0.0f));
    EXPECT_EQ(overlay.quads.front().max, screen);
    EXPECT_EQ(overlay.quads.front().colour, glm::vec4(0.5f, 0.0f, 0.0f, 0.4f));
    // The material still has alpha 0.4 here, so it is the object being inactive that removes the
    // quad.
    tint.set_active(false);
    frame();
    EXPECT_EQ(overlay.quads.size(), clear);
}

} // namespace
} // namespace th::testing
