// The level's consumables: the counts and their buttons, the air strike's jet, the medic kit.
#include "hud_fixture.h"

#include "level/air_strike_jet.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/soldier_template.h"

#include <cmath>

namespace th::testing {
namespace {

// Plays real levels through HudTest and looks at three places that must agree: the saved keys, the
// consumables' own counts and the labels.
class ConsumablesTest : public HudTest {
  protected:
    // The tutorial keys are marked before any level is built, because play_level leaves the saved
    // keys as it finds them.
    ConsumablesTest() {
        keys::TutFirstLevel.mark();
        keys::TutSecondLevel.mark();
    }
    /// The copies of the jet in the scene.
    std::vector<SceneObject*> jets() const {
        std::vector<SceneObject*> out;
        for (SceneObject* r : engine.roots())
            if (r->name() == "jet" && !r->pending_destroy()) out.push_back(r);
        return out;
    }
};

TEST_F(ConsumablesTest, FreshSavedStateStartsWithOneAirStrikeOneMedicKitAndNoShield) {
    play_level(1);
    EXPECT_EQ(keys::air_strike_count.read(), 1);
    EXPECT_EQ(keys::medic_pack_count.read(), 1);
    // The key's existence is checked as well as its value, so a stored 0 is told apart from a
    // count that was never written.
    EXPECT_TRUE(keys::shield_count.exists());
    EXPECT_EQ(keys::shield_count.read(), 0);
    EXPECT_EQ(text(gui->air_strike_count.get()), "1");
    EXPECT_EQ(text(gui->medi_kit_count.get()), "1");
    EXPECT_EQ(consumables->gui_script.get(), gui);
    EXPECT_EQ(consumables->player.get(), player);
}

TEST_F(ConsumablesTest, SavedCountsAreKeptAndShown) {
    keys::air_strike_count.write(4);
    // A saved 0 must stay 0: the starting kit is meant for a missing key, not for a player who has
    // used them all up.
    keys::medic_pack_count.write(0);
    keys::shield_count.write(2);
    play_level(1);
    EXPECT_EQ(consumables->air_strike_count, 4);
    EXPECT_EQ(consumables->shield_count, 2);
    EXPECT_EQ(gui->total_air_strikes, 4);
    EXPECT_EQ(gui->total_medic_packs, 0);
    EXPECT_EQ(text(gui->medi_kit_count.get()), "0");
}

TEST_F(ConsumablesTest, AirStrikeSendsTheJetFromTenMetresBackAndTwoBelowTheFacingThePlayer) {
    keys::air_strike_count.write(2);
    play_level(1);
    // The start point is the player's position plus (-10, -2, 0): (4 - 10, 1 - 2, -6) = (-6, -1,
    // -6). From there the player lies along (10, 2, 0), which is the facing expected below.
    player->transform().set_position({4, 1, -6});
    gui->air_strike_pressed();
    ASSERT_EQ(jets().size(), 1u);
    const Transform& jet = jets()[0]->transform();
    const glm::vec3 at = jet.position();
    EXPECT_NEAR(at.x, -6.0f, 1e-4f);
    EXPECT_NEAR(at.y, -1.0f, 1e-4f);
    EXPECT_NEAR(at.z, -6.0f, 1e-4f);
    const glm::vec3 facing = jet.forward();
    const glm::vec3 expected = glm::normalize(glm::vec3(10, 2, 0));
    // The dot product of two unit vectors reaches 1 only when they point the same way, so one
    // check covers all three components.
    EXPECT_NEAR(glm::dot(facing, expected), 1.0f, 1e-5f)
        << facing.x << " " << facing.y << " " << facing.z;
    EXPECT_EQ(keys::air_strike_count.read(), 1);
    EXPECT_EQ(text(gui->air_strike_count.get()), "1");
    EXPECT_EQ(camera_probe->got, std::vector<std::string>{"play_request_air_strike"});
}

TEST_F(ConsumablesTest, WithoutAPlayerTheJetAimsAtTheMainCameraOrTheOrigin) {
    keys::air_strike_count.write(5);
    play_level(1);
    // Only the tag is taken away; the consumables' own player handle is untouched. The strike must
    // therefore look for its target by tag, and falls back to the camera: (20, 3, 5) plus the
    // offset is (10, 1, 5).
    player->set_tag("");
    SceneObject* camera = Camera::main() ? &Camera::main()->object() : nullptr;
    ASSERT_NE(camera, nullptr);
    camera->transform().set_position({20, 3, 5});
    consumables->bombard_enemies();
    ASSERT_EQ(jets().size(), 1u);
    EXPECT_NEAR(glm::distance(jets()[0]->transform().position(), glm::vec3(10, 1, 5)), 0.0f, 1e-4f);
    // With the camera inactive as well, the target is the origin, and the jet starts at the bare
    // offset. Both strikes are paid for, which takes the count from 5 to 3.
    camera->set_active(false);
    engine.destroy(*jets()[0]);
    consumables->bombard_enemies();
    ASSERT_EQ(jets().size(), 1u);
    EXPECT_NEAR(glm::distance(jets()[0]->transform().position(), glm::vec3(-10, -2, 0)), 0.0f,
                1e-4f);
    EXPECT_EQ(keys::air_strike_count.read(), 3);
}

TEST_F(ConsumablesTest, NoAirStrikesLeftOpensTheStoreToReturnToTheInLevelPanel) {
    keys::air_strike_count.write(0);
    play_level(1);
    gui->air_strike_pressed();
    EXPECT_TRUE(jets().empty());
    EXPECT_TRUE(gui->store_panel->active_self());
    EXPECT_EQ(store_probe->got, std::vector<std::string>{"set_prev_panel:ingame_penel"});
    EXPECT_FALSE(gui->ingame_penel->active_self());
    EXPECT_TRUE(camera_probe->got.empty()) << "no air-strike sound";
    // Called directly, past the button's check for an empty count, to show that the consuming step
    // has its own lower limit.
    consumables->consume_air_strike();
    EXPECT_EQ(keys::air_strike_count.read(), 0) << "never below 0";
}

TEST_F(ConsumablesTest, MedicKitIsUsedOnlyBelowEightyHealth) {
    keys::medic_pack_count.write(2);
    play_level(1);
    SceneObject& probe_object = engine.create_object("probe");
    // The Player tag and the consumables' handle both move to a bare probe, so a used kit is
    // recorded as a message and no health changes between the rows.
    player->set_tag("");
    probe_object.set_tag("Player");
    MessageProbe& probe = probe_object.add<MessageProbe>();
    consumables->player = &probe_object;
    struct Case {
        const char* shown;
        bool used;
    };
    // A kit is used only when the read-out is a whole number below 80. Text that is no number, or
    // has letters after the digits, counts as unknown health and spends nothing, while spaces
    // around the number are accepted. Exactly two rows use a kit, which empties the stock of 2 for
    // the checks after the loop.
    for (const Case& c : std::vector<Case>{{"80", false},
                                           {"100", false},
                                           {"-", false},
                                           {"", false},
                                           {"79x", false},
                                           {"79", true},
                                           {" 12 ", true}}) {
        probe.got.clear();
        const int before = keys::medic_pack_count.read();
        gui->health_value_count->text = c.shown;
        gui->medi_kit_pressed();
        EXPECT_EQ(probe.got.size(), c.used ? 1u : 0u) << "'" << c.shown << "'";
        EXPECT_EQ(keys::medic_pack_count.read(), before - (c.used ? 1 : 0))
            << "'" << c.shown << "'";
    }
    EXPECT_EQ(text(gui->medi_kit_count.get()), "0");
    // Using the last kit does not open the store; only the next press, with none left, does.
    EXPECT_FALSE(gui->store_panel->active_self());
    probe.got.clear();
    gui->health_value_count->text = "40";
    gui->medi_kit_pressed(); // none left: the store opens
    EXPECT_TRUE(probe.got.empty());
    EXPECT_TRUE(gui->store_panel->active_self());
    EXPECT_EQ(store_probe->got, std::vector<std::string>{"set_prev_panel:ingame_penel"});
}

TEST_F(ConsumablesTest, MedicKitHealsTheKitPlayerAndTheReadOutFollows) {
    keys::medic_pack_count.write(1);
    play_level(1);
    // 60 damage leaves 40 of 100, low enough for a kit to be allowed. The label must then read 90,
    // so the heal is 50.
    fps_player->ApplyDamage(60);
    ASSERT_EQ(text(gui->health_value_count.get()), "40");
    gui->medi_kit_pressed();
    EXPECT_FLOAT_EQ(fps_player->hitPoints, 40.0f + fps_player->medicKitHeal);
    EXPECT_EQ(text(gui->health_value_count.get()), "90");
    EXPECT_EQ(keys::medic_pack_count.read(), 0);
    // With an empty handle there is nobody to heal. The new count goes straight into the saved
    // key, so the variables are recalculated before the kit is tried.
    consumables->player.reset();
    keys::medic_pack_count.write(3);
    consumables->calculate_variable_values();
    consumables->use_medic_kit();
    EXPECT_EQ(keys::medic_pack_count.read(), 3) << "no player: nothing is spent";
}

// Flies a jet made by air_strike_jet itself in a small scene of its own, without the HUD fixture,
// whose jet is a bare object. The inner block destroys the engine before the store is taken away
// from Prefs.
TEST(AirStrikeJet, HitsEveryEnemyNearItsTrackOnceThroughTheKitAndLeavesAfterItsDistance) {
    auto store = PrefStore::in_memory();
    Prefs::install(store.get());
    Time::set_scale(1.0f);
    {
        Engine engine;
        HeadlessBackend backend(engine);
        // These are static and keep their values between tests, so the kill count has to start
        // from 0 for the exact totals below.
        GameManager::level_no = 1;
        GameManager::soldier_killed = 0;
        SceneObject& wave_object = engine.create_object("waves");
        wave_object.set_tag("wavesystem");
        EnemyWaveSystem& waves = wave_object.add<EnemyWaveSystem>();
        waves.MyLevels = {LEVELS{}, LEVELS{{{5}}}};
        waves.TotalEnemiesSpawned = 10; // the wave goes on after these deaths

        SoldierSettings soldier;
        soldier.hitPoints = 100;
        std::vector<CharacterDamage*> soldiers;
        // The jet flies along +X from x = 0 to 45 with a reach of 5. The soldiers at z = 3 and z =
        // -2 are within it, the one at z = -9 is not. The one at x = 60 is 15 m past the end, and
        // the one at x = -4 is only 4 m behind the start.
        for (const glm::vec3& at : {glm::vec3(5, 0, 3), glm::vec3(5, 0, -9), glm::vec3(30, 0, -2),
                                    glm::vec3(60, 0, 0), glm::vec3(-4, 0, 0)}) {
            SceneObject& s = build_soldier(engine, soldier);
            s.transform().set_position(at);
            soldiers.push_back(s.get<CharacterDamage>());
        }
        AirStrikeSettings settings;
        settings.speed = 30;
        // The height of 20 is far more than the radius of 5, so soldiers on the ground can be hit
        // only if the reach is measured level, without the height.
        settings.height = 20;
        settings.radius = 5;
        // One hit leaves 100 - 60 = 40 and a second would kill. The first soldier is within reach
        // for 8 m of flight, about 0.27 s and so many frames, which makes 40 proof that he is hit
        // once per jet.
        settings.damage = 60;
        settings.distance = 45;
        SceneObject* jet =
            engine.instantiate(air_strike_jet::make_template(settings), {0, 0, 0},
                               Transform::look_rotation(glm::normalize(glm::vec3(10, 2, 0))));
        ASSERT_NE(jet, nullptr);
        // The handle turns false when the jet is destroyed. The raw pointer must not be used after
        // the wait below.
        ObjectHandle alive(jet);
        backend.frame();
        EXPECT_NEAR(jet->transform().position().y, 20.0f, 1e-4f) << "it flies level at its height";
        EXPECT_NEAR(glm::dot(jet->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
        // 45 m at 30 m/s takes 1.5 s; the limit of 600 frames only keeps a jet that never leaves
        // from hanging the test.
        backend.frames_until([&] { return !alive; }, 600);
        EXPECT_FALSE(alive) << "gone after its distance";
        EXPECT_FLOAT_EQ(soldiers[0]->hitPoints, 40.0f) << "in reach: hit once";
        EXPECT_FLOAT_EQ(soldiers[1]->hitPoints, 100.0f) << "9 m off the track";
        EXPECT_FLOAT_EQ(soldiers[2]->hitPoints, 40.0f);
        EXPECT_FLOAT_EQ(soldiers[3]->hitPoints, 100.0f) << "beyond where it leaves";
        EXPECT_FLOAT_EQ(soldiers[4]->hitPoints, 40.0f) << "near where it comes in";
        EXPECT_EQ(GameManager::soldier_killed, 0);

        // The three soldiers already hit have 40 left, so 150 kills them. Each death adds one to
        // the kills and takes one from the living, 10 - 3 = 7. The other two are again out of
        // reach.
        settings.damage = 150;
        engine.instantiate(air_strike_jet::make_template(settings), {0, 0, 0},
                           Transform::look_rotation({1, 0, 0}));
        backend.frames(120);
        EXPECT_TRUE(soldiers[0]->dead());
        EXPECT_TRUE(soldiers[2]->dead());
        EXPECT_EQ(GameManager::soldier_killed, 3) << "each death reaches the wave system";
        EXPECT_EQ(waves.TotalEnemiesSpawned, 7);
    }
    Prefs::install(nullptr);
}

} // namespace
} // namespace th::testing
