// The air-strike jet, which has no collider, is drawn by its figure as it flies over the yard.
#include "desktop_fixture.h"

#include "app/desktop_figures.h"
#include "level/air_strike_jet.h"
#include "platform/app/camera.h"

namespace th::testing {
namespace {

// One scene object is gathered into again and again, and its first shadow is compared with the
// jet's newest place, so each gathering has to replace the last. The steps build on one another:
// the bombs looked for later fall during the frames already run.
TEST_F(DesktopTest, TheJetIsDrawnWhereItFlies) {
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>();
    const SceneTemplate jet_template = air_strike_jet::make_template(AirStrikeSettings{});
    SceneObject* jet = engine.instantiate(jet_template, {0, 0, -30}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(jet);
    backend.frame();

    WorldScene without;
    without.collect(engine);
    EXPECT_TRUE(without.shapes.empty()) << "nothing to draw it by without its figure";

    WorldScene scene;
    scene.figures = game_figures();
    scene.collect(engine);
    ASSERT_GE(scene.shapes.size(), 5u) << "fuselage, nose, canopy, wings and tail";
    const glm::vec3 at = jet->transform().position();
    // The last column of a shape's matrix is its place in the world, so this measures how far each
    // part stands from the jet.
    for (const WorldShape& s : scene.shapes)
        EXPECT_LT(glm::length(glm::vec3(s.model[3]) - at), 8.0f) << "every part on the jet";
    ASSERT_EQ(scene.shadows.size(), 1u);
    EXPECT_NEAR(scene.shadows[0].centre.x, at.x, 1e-4f);
    EXPECT_NEAR(scene.shadows[0].centre.z, at.z, 1e-4f);
    EXPECT_EQ(scene.flashes.size(), 1u) << "the engine's glow";

    backend.frames(30);
    const glm::vec3 later = jet->transform().position();
    ASSERT_GT(glm::length(later - at), 5.0f) << "it flies";
    scene.collect(engine);
    EXPECT_NEAR(scene.shadows[0].centre.z, later.z, 1e-4f) << "the figure follows it";

    // Its bombs: some falling, some bursting on the ground behind it, with their scorch marks.
    const air_strike_jet& strike = *jet->get<air_strike_jet>();
    int falling = 0;
    for (const WorldShape& s : scene.shapes)
        if (glm::vec3(s.model[3]).y < later.y - 1.0f && glm::vec3(s.model[3]).y > 0.5f) ++falling;
    EXPECT_GE(falling, 1) << "a bomb on its way down";
    backend.frames(20);
    scene.collect(engine);
    // The engine's own glow is in the same list, so a height limit picks out the glows near the
    // ground; each comparison adds one or zero.
    int bursts = 0;
    for (const WorldGlow& g : scene.flashes)
        bursts += g.centre.y < 8.0f;
    EXPECT_GE(bursts, 1) << "a fireball where a bomb landed";
    ASSERT_GE(scene.marks.size(), 1u) << "a scorch where it burst";
    EXPECT_GT(scene.effects().shake_amount(), 0.0f) << "the view shakes";
    size_t fire = 0;
    for (const WorldSprite& s : scene.sprites)
        fire += s.shape == WorldSprite::Shape::glow;
    EXPECT_GE(fire, 5u) << "a fireball of glowing particles";
    for (const WorldSprite& m : scene.marks) {
        const glm::vec3 c = m.centre;
        const glm::vec3 track = jet->transform().position();
        EXPECT_NEAR(c.y, 0.02f, 1e-3f) << "on the ground";
        // The cross product with the flight direction gives the distance sideways from the track;
        // with forward (0, 0, 1) it is just the difference in x, so how far behind the jet a mark
        // lies does not count.
        EXPECT_LT(std::abs((c.x - track.x) * jet->transform().forward().z -
                           (c.z - track.z) * jet->transform().forward().x),
                  strike.settings.radius)
            << "it lands within the strike's reach of the track";
    }
}

} // namespace
} // namespace th::testing
