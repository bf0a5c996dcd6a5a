// The HUD radar: blips for living enemies within range, placed as seen from the player.
#include "kit_fixture.h"

#include "platform/kit/character_damage.h"
#include "platform/kit/hud_radar.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace th::testing {
namespace {

// Builds a radar on a canvas with the player as its centre. Tests place tagged enemies, run a
// frame so that the blips are laid out, and read their positions back.
class RadarTest : public KitTest {
  protected:
    RadarTest() {
        Engine::Assembly assembly(engine);
        player = &engine.create_object("Player");
        SceneObject& canvas = engine.create_object("Canvas");
        canvas.add<Canvas>().scale_with_screen = false;
        SceneObject& display = engine.create_object("Radar", &canvas);
        // A rect 100 wide has its rim 50 units from the centre. With a range of 50 m, one unit on
        // the radar is one metre.
        display.add<UiRect>().size_offset = {100, 100};
        radar = &display.add<HudRadar>();
        radar->centre = player;
        radar->range = 50.0f;
    }
    SceneObject& enemy(glm::vec3 at) {
        SceneObject& e = engine.create_object("enemy");
        // The tag is all that marks these objects as enemies; they carry no hit points unless a
        // test adds them.
        e.set_tag("Flesh");
        e.transform().set_position(at);
        return e;
    }
    /// Where each shown blip sits, in order.
    std::vector<glm::vec2> blips() const {
        // Blips out of use stay as hidden children, so only the active ones are collected.
        std::vector<glm::vec2> out;
        for (const auto& c : radar->object().children())
            if (c->active_self()) out.push_back(c->get<UiRect>()->anchored_position);
        return out;
    }

    SceneObject* player = nullptr;
    HudRadar* radar = nullptr;
};

TEST_F(RadarTest, EnemiesInRangeShowAroundTheCentreWithItsFacingUp) {
    enemy({10, 0, 0});
    enemy({0, 3, -25});
    enemy({80, 0, 0}); // beyond the range
    backend.frame();
    // The enemy at 80 m is left out and not pinned to the rim.
    ASSERT_EQ(radar->shown(), 2);
    std::vector<glm::vec2> at = blips();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(glm::distance(at[0], glm::vec2(10, 0)), 0.0f, 1e-4f) << "rim of 50 units at 50 m";
    // The enemy's height of 3 plays no part: only x and z are mapped.
    EXPECT_NEAR(glm::distance(at[1], glm::vec2(0, -25)), 0.0f, 1e-4f);

    // The player turns to face +X and steps forward: the first enemy is now ahead, 5 m away.
    player->transform().set_rotation(Transform::look_rotation({1, 0, 0}));
    // Seen from (5, 0, 0), the second enemy is at -5 in x and -25 in z. Facing +X, the player has
    // -Z on his right, so the blip sits 25 to the right and 5 behind.
    player->transform().set_position({5, 0, 0});
    backend.frame();
    at = blips();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(glm::distance(at[0], glm::vec2(0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(at[1], glm::vec2(25, -5)), 0.0f, 1e-4f);
}

TEST_F(RadarTest, DeadHiddenAndRemovedEnemiesLeaveTheRadar) {
    SceneObject& a = enemy({10, 0, 0});
    SceneObject& b = enemy({0, 0, 10});
    SceneObject& c = enemy({-10, 0, 0});
    // The damage far exceeds his hit points, so he is dead before the radar's first frame.
    c.add<CharacterDamage>().ApplyDamage(1000);
    backend.frame();
    EXPECT_EQ(radar->shown(), 2) << "the dead one is not shown";
    a.set_active(false);
    engine.destroy(b);
    backend.frames(2);
    EXPECT_EQ(radar->shown(), 0);
    EXPECT_TRUE(blips().empty());
    a.set_active(true);
    backend.frame();
    EXPECT_EQ(radar->shown(), 1);
    // Three enemies were made but at most two were shown at once, so two blips are enough.
    EXPECT_EQ(radar->object().children().size(), 2u) << "blips are reused";
    radar->object().set_active(false);
    // No frame runs in between: a hidden radar reports zero at once.
    EXPECT_EQ(radar->shown(), 0);
}

} // namespace
} // namespace th::testing
